# Wraps CMake: `make run` builds and starts the program, `make test` builds
# and runs every test, `make packages` makes every package into packages/,
# `make row ROW=windows` makes one build of cmake/builds.cmake in build-windows/.
BUILD ?= build
CMAKE_ARGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PACKAGES ?= packages

.PHONY: all build configure run test install packages row distcheck clean

all: build

# STEP WHAT COMMAND...: runs COMMAND, saying WHAT it does as it starts and
# the seconds it took when it ends; its output is kept back, and shown under
# a line naming the step when it fails. make run says nothing but what the
# program says (SAY is `:` for it and what it needs).
SAY = printf
STEP = sh -c 'start=$$(date +%s); $(SAY) "%s ... " "$$0"; \
	if out=$$("$$@" 2>&1); then $(SAY) "%s s\n" $$(($$(date +%s) - start)); \
	else status=$$?; $(SAY) "\n"; printf "%s failed after %s s, with status %s: %s\n%s\n" "$$0" $$(($$(date +%s) - start)) $$status "$$*" "$$out"; exit $$status; fi'

# A new build folder is configured, and so is one that exists whenever
# CMAKE_ARGS is given, so that the options given always reach the cache.
configure:
	@if [ -n "$(strip $(CMAKE_ARGS))" ] || [ ! -f $(BUILD)/CMakeCache.txt ]; then \
		$(STEP) "configuring $(BUILD)/" cmake -S . -B $(BUILD) $(CMAKE_ARGS); fi

build: configure
	@$(STEP) "building $(BUILD)/" cmake --build $(BUILD) -j $(JOBS)

# The program alone, then the program: its own exit status (1 after a typo,
# with its message) is no failure of make's.
run: SAY = :
run: configure
	@$(STEP) "building $(BUILD)/sizeconv" cmake --build $(BUILD) --target sizeconv -j $(JOBS)
	@$(BUILD)/sizeconv || true

# The other builds that the tests need, one at a time, each said with its
# time: the configure step lists them in test-builds.txt (the target
# test_builds makes the same ones). A filter or a build that finds no test
# is a failure, not a pass. Why a group of tests was skipped is said at the end.
test: build
	@for name in $$(cat $(BUILD)/test-builds.txt); do \
		$(STEP) "building $(BUILD)/$$name" cmake --build $(BUILD) --target $$name -j $(JOBS) || exit; done
	@ctest --test-dir $(BUILD) --output-on-failure --no-tests=error -j $(JOBS); status=$$?; \
		cat $(BUILD)/skipped-groups.txt 2>/dev/null; exit $$status

# Builds what it installs (the program, with its manual page) and nothing else.
install: configure
	@$(STEP) "building $(BUILD)/sizeconv" cmake --build $(BUILD) --target sizeconv -j $(JOBS)
	cmake --install $(BUILD)

# Every package of cmake/builds.cmake that this machine's tools can make;
# CONTACT='Name <address>' and HOMEPAGE=url name the packager's.
packages:
	cmake -DOUTPUT=$(PACKAGES) -DJOBS=$(JOBS) $(if $(CONTACT),-DCONTACT="$(CONTACT)") \
		$(if $(HOMEPAGE),-DHOMEPAGE="$(HOMEPAGE)") -P cmake/packages.cmake
	@ls -l $(PACKAGES)

# One row of cmake/builds.cmake, configured as the tests configure it, in
# build-ROW/; TEST=ON runs its own quick tests too, WERROR=ON makes warnings errors.
row:
	@cmake -DROW=$(ROW) -DTEST=$(TEST) -DWERROR=$(WERROR) -DJOBS=$(JOBS) -P cmake/build_row.cmake

# The source archive, built, tested and installed outside any git checkout.
distcheck:
	@cmake -DOUTPUT=build-dist -DONLY=source -P cmake/packages.cmake
	@bash tests/distcheck.sh build-dist/sizeconv-*.tar.gz

clean:
	rm -rf $(BUILD) build-packages build-dist $(PACKAGES)
