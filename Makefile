# Wraps CMake: `make run` builds and starts the program, `make test` builds
# and runs every test, `make packages` makes every package into packages/,
# `make row ROW=windows` makes one build of cmake/builds.cmake in build-windows/.
BUILD ?= build
CMAKE_ARGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PACKAGES ?= packages

.PHONY: all build configure run test install packages row distcheck clean

all: build

# Runs the command that follows with its output kept back, shown only if it fails.
QUIET = sh -c 'out=$$("$$@" 2>&1) || { printf "%s\n" "$$out"; exit 1; }' quiet

# A new build folder is configured, and so is one that exists whenever
# CMAKE_ARGS is given, so that the options given always reach the cache.
configure:
	@if [ -n "$(strip $(CMAKE_ARGS))" ] || [ ! -f $(BUILD)/CMakeCache.txt ]; then \
		echo "configuring $(BUILD)/"; $(QUIET) cmake -S . -B $(BUILD) $(CMAKE_ARGS); fi

build: configure
	@$(QUIET) cmake --build $(BUILD) -j $(JOBS)

# The program alone, then the program: its own exit status (1 after a typo,
# with its message) is no failure of make's.
run: configure
	@$(QUIET) cmake --build $(BUILD) --target sizeconv -j $(JOBS)
	@$(BUILD)/sizeconv || true

# A filter or a build that finds no test is a failure, not a pass. Why a
# group of tests was skipped is said at the end.
test: build
	@$(QUIET) cmake --build $(BUILD) --target test_builds -j $(JOBS)
	@ctest --test-dir $(BUILD) --output-on-failure --no-tests=error -j $(JOBS); status=$$?; \
		cat $(BUILD)/skipped-groups.txt 2>/dev/null; exit $$status

# Builds what it installs (the program, with its manual page) and nothing else.
install: configure
	@$(QUIET) cmake --build $(BUILD) --target sizeconv -j $(JOBS)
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
