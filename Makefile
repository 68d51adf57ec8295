# Wraps CMake: `make run` builds and starts the program, `make test` builds
# and runs every test, each preset of CMakePresets.json whose tools are here
# at once, `make packages` makes every package into packages/.
BUILD ?= build
CMAKE_ARGS ?=
# The jobs at once of make test as a whole and of a build (make packages
# makes up to JOBS presets at once, each built with JOBS jobs).
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PACKAGES ?= packages
# The presets that make test runs: by default every one whose tools are here.
PRESETS ?=
# make install prefix=DIR (or PREFIX=DIR) installs under DIR; by default
# under the build's own prefix, /usr/local unless CMAKE_ARGS named another.
# Set here, so that neither is taken from the environment.
PREFIX =
prefix = $(PREFIX)

.PHONY: all build configure run test test-build install packages distcheck clean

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

# -j JOBS, but none where make runs a jobserver already (make -jN, or make
# test): then cmake --build, given no number, starts make without one, and
# that make takes its jobs from the jobserver, which a recipe marked + (or
# naming $(MAKE)) hands on.
JOBS_FLAG = $(if $(findstring --jobserver,$(MAKEFLAGS)),,-j $(JOBS))

build: configure
	+@$(STEP) "building $(BUILD)/" cmake --build $(BUILD) $(JOBS_FLAG)

# The program alone, then the program: its own exit status (1 after a typo,
# with its message) is no failure of make's.
run: SAY = :
run: configure
	+@$(STEP) "building $(BUILD)/sizeconv" cmake --build $(BUILD) --target sizeconv $(JOBS_FLAG)
	@$(BUILD)/sizeconv || true

# Every preset's workflow, but those whose vendor entry leaves them out of
# make test (CI runs them after it), JOBS jobs at once in all (N under
# make -jN): the workflows, and the compilers and tests in them, share the
# job slots of the make below (release/workflow.sh says how). build/ is
# built first for the default preset and for those whose package checks
# run its test runner ("after default"), the rest start at once. Then a
# line for each preset not run, skipped or left out, and why; with
# SIZECONV_ALL_TESTS=ON (as CI has it), a preset skipped for a missing tool
# is a failure. The last line counts the presets: "presets: N passed, N
# failed, N skipped", those left out among the skipped (make counts no
# targets itself: a preset passed where its log ends with its "passed"
# line). PRESETS='a b' runs those alone.
test:
	@mkdir -p $(BUILD) build-logs && cmake -P release/presets.cmake >$(BUILD)/presets.txt 2>&1
	@status=0; \
	presets="$(PRESETS)"; [ -n "$$presets" ] || presets=$$(sed -n 's/^run \([^ ]*\).*/\1/p' $(BUILD)/presets.txt); \
	for name in $$presets; do rm -f build-logs/$$name.log; done; \
	[ -z "$$presets" ] || $(MAKE) --no-print-directory -k $(JOBS_FLAG) \
		AFTER_DEFAULT="default $$(sed -n 's/^run \([^ ]*\) after default$$/\1/p' $(BUILD)/presets.txt)" \
		$$(printf 'workflow-%s ' $$presets) || status=$$?; \
	passed=0; failed=0; skipped=0; \
	for name in $$presets; do \
		if tail -n 1 build-logs/$$name.log 2>/dev/null | grep -q "^$$name: passed "; then passed=$$((passed + 1)); \
		else failed=$$((failed + 1)); [ -f build-logs/$$name.log ] || echo "$$name: not run, as build/ failed"; fi; \
	done; \
	if [ -z "$(PRESETS)" ]; then \
		sed -n 's/^skip \([^ ]*\) needs /\1: skipped, not installed: /p; s/^host \([^ ]*\) /\1: skipped, runs on /p; s/^left \([^ ]*\) /\1: left out: /p' $(BUILD)/presets.txt; \
		skipped=$$(grep -cE '^(skip|host|left) ' $(BUILD)/presets.txt); \
		if [ "$$SIZECONV_ALL_TESTS" = ON ] && grep -q '^skip ' $(BUILD)/presets.txt; then \
			echo "every preset is required (SIZECONV_ALL_TESTS=ON), but some were skipped"; status=1; fi; \
	fi; \
	echo "presets: $$passed passed, $$failed failed, $$skipped skipped"; exit $$status

AFTER_DEFAULT ?=
$(AFTER_DEFAULT:%=workflow-%): test-build
# build/ as make test makes it, beside the workflows: a line as it starts,
# and one as it ends.
test-build:
	@echo "build/: started"; start=$$(date +%s); \
	$(MAKE) --no-print-directory build SAY=: && echo "build/: built in $$(($$(date +%s) - start)) s"
workflow-%:
	+@release/workflow.sh $*

# Builds what it installs (the program, with its manual page) and nothing
# else. DESTDIR=DIR, which cmake --install reads from the environment,
# stages it under DIR.
install: configure
	+@$(STEP) "building $(BUILD)/sizeconv" cmake --build $(BUILD) --target sizeconv $(JOBS_FLAG)
	cmake --install $(BUILD)$(if $(prefix), --prefix "$(prefix)")

# Every package of every preset that makes one and whose tools are here,
# each from its preset's workflow in a fresh build folder, then copied into
# PACKAGES/ with SHA256SUMS. CONTACT='Name <address>' and HOMEPAGE=url name
# the packager's.
packages:
	@JOBS=$(JOBS) CONTACT="$(CONTACT)" HOMEPAGE="$(HOMEPAGE)" release/packages.sh $(PACKAGES)

# The source archive, built, tested and installed outside any git checkout.
distcheck:
	@JOBS=$(JOBS) release/workflow.sh source

clean:
	rm -rf $(BUILD) build-* $(PACKAGES)
