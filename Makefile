# Wraps CMake: `make run` builds and starts the program, `make test` builds
# and runs every test, `make packages` makes every package into packages/.
BUILD ?= build
CMAKE_ARGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PACKAGES ?= packages

.PHONY: all build configure run test install packages clean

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

# A filter or a build that finds no test is a failure, not a pass.
test: build
	@$(QUIET) cmake --build $(BUILD) --target test_builds -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure --no-tests=error -j $(JOBS)

# Builds what it installs (the program, with its manual page) and nothing else.
install: configure
	@$(QUIET) cmake --build $(BUILD) --target sizeconv -j $(JOBS)
	cmake --install $(BUILD)

# $(call package,NAME,CMAKE OPTIONS): a release build of its own, and its packages.
define package
cmake -S . -B build-packages/$(1) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF $(2) >/dev/null
cmake --build build-packages/$(1) -j $(JOBS) >/dev/null
cd build-packages/$(1) && cpack -B $(abspath $(PACKAGES)) >/dev/null
endef

# What this machine can make besides the .tar.gz and the .deb.
HAVE_RPM := $(shell command -v rpmbuild)
# The arm64 .deb's dependencies are found in Debian's arm64 libraries
# (dpkg --add-architecture arm64; apt-get install libstdc++6:arm64).
HAVE_ARM64 := $(and $(shell command -v aarch64-linux-gnu-g++),$(wildcard /usr/lib/aarch64-linux-gnu/libstdc++.so.6))
HAVE_WINDOWS := $(shell command -v x86_64-w64-mingw32-g++)
HAVE_MSI := $(and $(shell command -v wixl),$(shell command -v msibuild),$(shell command -v faketime))
RPM_OPTIONS := -DSIZECONV_STATIC_RUNTIME=OFF -DSIZECONV_DISTRIBUTION_PACKAGE=RPM
ARM64 := -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake

# The self-contained .tar.gz, the .deb and the .rpm with the distribution's
# C++ runtime, the same for 64-bit Arm where its cross compiler is installed,
# the Windows .zip and .msi where mingw-w64 and msitools are; and SHA256SUMS.
packages:
	rm -rf build-packages $(PACKAGES)
	$(call package,tar,-DSIZECONV_STATIC_RUNTIME=ON)
	$(call package,deb,-DSIZECONV_STATIC_RUNTIME=OFF)
ifneq ($(HAVE_RPM),)
	$(call package,rpm,$(RPM_OPTIONS))
else
	@echo "no .rpm: rpmbuild is not installed (apt-get install rpm)"
endif
ifneq ($(HAVE_ARM64),)
	$(call package,arm64-tar,$(ARM64) -DSIZECONV_STATIC_RUNTIME=ON)
	$(call package,arm64-deb,$(ARM64) -DSIZECONV_STATIC_RUNTIME=OFF)
ifneq ($(HAVE_RPM),)
	$(call package,arm64-rpm,$(ARM64) $(RPM_OPTIONS))
endif
else
	@echo "no arm64 packages: needs g++-aarch64-linux-gnu and libstdc++6:arm64 (see the README)"
endif
ifneq ($(HAVE_WINDOWS),)
	$(call package,windows,-DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake)
ifneq ($(HAVE_MSI),)
	cmake --build build-packages/windows --target msi >/dev/null
	cp build-packages/windows/sizeconv-*-win64.msi $(PACKAGES)/
else
	@echo "no .msi: needs wixl, msitools and faketime (apt-get install wixl msitools faketime)"
endif
else
	@echo "no Windows .zip: mingw-w64 is not installed (apt-get install g++-mingw-w64-x86-64)"
endif
	rm -rf $(PACKAGES)/_CPack_Packages
	cd $(PACKAGES) && sha256sum -- * >SHA256SUMS
	@ls -l $(PACKAGES)

clean:
	rm -rf $(BUILD) build-packages $(PACKAGES)
