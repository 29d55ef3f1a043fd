# make run / make test work on a fresh Debian machine: missing packages are
# installed first (with sudo when not root). Building, running and
# installing need PACKAGES alone; the Debian package also DEB_PACKAGES; the
# tests (unit tests and benchmarks, the installed package's checks, the
# window under a virtual display, the fuzzing and sanitizer builds) need
# TEST_PACKAGES as well, which only make test and its parts install.
PACKAGES      := cmake g++ make pkg-config libsdl2-dev libpng-dev libjpeg-dev libfreetype-dev fonts-dejavu-core kbd tzdata
DEB_PACKAGES  := dpkg-dev file fakeroot
TEST_PACKAGES := libgtest-dev libbenchmark-dev $(DEB_PACKAGES) lintian desktop-file-utils appstream man-db \
                 xvfb xdotool clang-14 libclang-rt-14-dev
BUILD    := build
# The browser edition's toolchain and the browser its tests drive.
WEB_PACKAGES := emscripten chromium python3
WEB_BUILD    := build-web
JOBS     ?= $(shell nproc 2>/dev/null || echo 2)
SUDO     := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps test-deps build build-tests test test-unit test-web web run-web bench-web test-install install uninstall deb run run-cga run-tintcard run-leafview bench data clean

all: build

# $(call apt-install,PACKAGES): installs those of PACKAGES that are missing.
apt-install = @missing=$$(for p in $(1); do dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing: $$missing"; \
	  $(SUDO) apt-get update -qq -o DPkg::Lock::Timeout=600 && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq -o DPkg::Lock::Timeout=600 $$missing; \
	fi

deps:
	$(call apt-install,$(PACKAGES))

test-deps: deps
	$(call apt-install,$(TEST_PACKAGES))

define cmake-build
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j$(JOBS)
endef

build: deps
	$(cmake-build)

# The same build once the test tools are there, so the tests are built too.
build-tests: test-deps
	$(cmake-build)

# Every kind of test the project has; each kind is a target of its own.
test: test-unit test-web test-install test-fuzz test-asan

test-unit: build-tests
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j$(JOBS)

# The browser edition in $(WEB_BUILD)/web/: the font generator runs natively
# first, then Emscripten compiles everything else.
web: deps
	$(call apt-install,$(WEB_PACKAGES))
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j$(JOBS) --target tellura_emu tellura-icongen
	$(MAKE) -f platform/web/web.mk -j$(JOBS) OUT=$(WEB_BUILD) FONT=$(BUILD)/generated/pcfont.cpp \
	  SOURCE_LIST=$(BUILD)/web-sources.mk ICONGEN=$(BUILD)/packaging/tellura-icongen

# make run-web [PORT=8000]
PORT ?= 8000
run-web: web
	@echo "TELLURA in the browser: http://127.0.0.1:$(PORT)/ (Ctrl+C stops the server)"
	cd $(WEB_BUILD)/web && python3 -m http.server $(PORT) --bind 127.0.0.1

# Headless Chromium drives the built page; the headless runner is its
# reference. The browser runs on universal time, as the runner's computer
# does, unless a test puts it in another zone.
test-web: web build-tests tests/web/node_modules/.installed
	cd tests/web && TZ=UTC TELLURA_WEB=../../$(WEB_BUILD)/web TELLURA_SCRIPT=../../$(BUILD)/tools/tellura-script \
	  node --test web.test.mjs clock.test.mjs map.test.mjs

# Speed and size of the browser edition (README, "In the browser").
bench-web: web tests/web/node_modules/.installed
	$(MAKE) -f platform/web/web.mk -j$(JOBS) OUT=$(WEB_BUILD) FONT=$(BUILD)/generated/pcfont.cpp SOURCE_LIST=$(BUILD)/web-sources.mk bench
	cd tests/web && node measure.mjs ../../$(WEB_BUILD)
	cd tests/web && node measure-map.mjs ../../$(WEB_BUILD)/web

# Lighthouse's scores for the page (README, "In the browser"); pinned in a
# folder of its own, which the tests do not need.
.PHONY: lighthouse-web
lighthouse-web: web tests/web/node_modules/.installed tests/web/lighthouse/node_modules/.installed
	cd tests/web/lighthouse && node run.mjs ../../../$(WEB_BUILD)/web

tests/web/lighthouse/node_modules/.installed: tests/web/lighthouse/package.json tests/web/lighthouse/package-lock.json
	cd tests/web/lighthouse && npm ci --no-audit --no-fund --ignore-scripts
	touch $@

tests/web/node_modules/.installed: tests/web/package.json tests/web/package-lock.json
	@command -v npm >/dev/null || { $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq nodejs npm; }
	cd tests/web && npm ci --no-audit --no-fund --ignore-scripts
	touch $@

# The installed programs, in a scratch DESTDIR the test makes itself.
test-install: build-tests
	$(BUILD)/tests/install/test_install

# make install [PREFIX=/usr/local] [DESTDIR=...]; uninstall removes what the
# last install put there, then the folders it made, once empty (the users'
# per-user directories stay). The lists ($(INSTALLED)-files.txt and
# -folders.txt) are kept apart from CMake's manifest, which every install
# (the tests' too) rewrites. install-files installs what is built.
PREFIX    ?= /usr/local
INSTALLED ?= $(BUILD)/installed
.PHONY: install-files
install: build
	$(MAKE) install-files

install-files:
	@{ find "$(DESTDIR)$(PREFIX)" -type d 2>/dev/null; d="$(DESTDIR)$(PREFIX)"; \
	   while [ "$$d" != / ] && [ "$$d" != . ]; do [ -d "$$d" ] && echo "$$d"; d=$$(dirname "$$d"); done; } \
	 | sort -u > $(INSTALLED)-folders-before.txt
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"
	sed 's|^|$(DESTDIR)|' $(BUILD)/install_manifest.txt > $(INSTALLED)-files.txt
	@while read -r f; do d=$$(dirname "$$f"); \
	  while [ "$$d" != / ] && [ "$$d" != . ]; do echo "$$d"; d=$$(dirname "$$d"); done; \
	done < $(INSTALLED)-files.txt | sort -u | comm -23 - $(INSTALLED)-folders-before.txt | sort -r > $(INSTALLED)-folders.txt
	rm -f $(INSTALLED)-folders-before.txt

uninstall:
	@test -f $(INSTALLED)-files.txt || { echo "nothing installed from $(BUILD)"; exit 1; }
	while read -r f || [ -n "$$f" ]; do rm -f "$$f"; done < $(INSTALLED)-files.txt
	@if [ -f $(INSTALLED)-folders.txt ]; then \
	  while read -r d || [ -n "$$d" ]; do rmdir "$$d" 2>/dev/null || true; done < $(INSTALLED)-folders.txt; fi
	rm -f $(INSTALLED)-files.txt $(INSTALLED)-folders.txt

# The Debian package, in $(BUILD)/package/.
deb: build
	$(call apt-install,$(DEB_PACKAGES))
	cd $(BUILD) && cpack -G DEB

# The libFuzzer targets of tests/fuzz (clang, everything instrumented with
# AddressSanitizer and UndefinedBehaviorSanitizer), in a build of their own.
.PHONY: test-fuzz fuzz fuzz-build
FUZZ_BUILD   := build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := $(notdir $(basename $(wildcard tests/fuzz/*.cpp)))

fuzz-build: test-deps
	cmake -S . -B $(FUZZ_BUILD) -DTELLURA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
	cmake --build $(FUZZ_BUILD) -j$(JOBS)

# Regression: every target over its committed corpus and the reproducers of
# the faults it found (tests/fuzz/crashes/TARGET, each fixed).
test-fuzz: fuzz-build
	@passed=0; failed=0; for t in $(FUZZ_TARGETS); do \
	  files=$$(find tests/fuzz/corpus/$$t tests/fuzz/crashes/$$t -type f 2>/dev/null | sort); \
	  if $(FUZZ_BUILD)/tests/fuzz/fuzz_$$t -timeout=60 $$files > $(FUZZ_BUILD)/$$t.log 2>&1; then \
	    passed=$$((passed + 1)); echo "fuzz regression $$t: $$(echo $$files | wc -w) inputs ok"; \
	  else failed=$$((failed + 1)); echo "fuzz regression $$t FAILED:"; tail -40 $(FUZZ_BUILD)/$$t.log; fi; \
	done; echo "fuzz regressions: $$passed passed, $$failed failed"; [ $$failed = 0 ]

# Fuzzing: each target for FUZZ_SECONDS, JOBS of them at a time, growing a
# corpus in $(FUZZ_BUILD)/corpus from the committed one. A target keeps
# going after a finding (one child process per run of inputs); findings go
# to $(FUZZ_BUILD)/findings/TARGET. The paths are absolute because a target
# works in a directory of its own while it runs an input.
FUZZ_DIR := $(CURDIR)/$(FUZZ_BUILD)
fuzz: fuzz-build
	@rm -rf $(FUZZ_DIR)/tmp
	@for t in $(FUZZ_TARGETS); do mkdir -p $(FUZZ_DIR)/corpus/$$t $(FUZZ_DIR)/findings/$$t $(FUZZ_DIR)/tmp; done
	@echo $(FUZZ_TARGETS) | tr ' ' '\n' | TMPDIR=$(FUZZ_DIR)/tmp xargs -P$(JOBS) -I{} sh -c \
	  '$(FUZZ_DIR)/tests/fuzz/fuzz_{} -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
	     -max_total_time=$(FUZZ_SECONDS) -timeout=10 -artifact_prefix=$(FUZZ_DIR)/findings/{}/ \
	     $(FUZZ_DIR)/corpus/{} $(CURDIR)/tests/fuzz/corpus/{} > $(FUZZ_DIR)/fuzz-{}.log 2>&1; \
	   echo "{}: $$(grep "^#[0-9]*:" $(FUZZ_DIR)/fuzz-{}.log | tail -1 | cut -d: -f1 | tr -d "#") runs," \
	     "$$(ls $(FUZZ_DIR)/findings/{} | wc -l) findings"'
	@rm -rf $(FUZZ_DIR)/tmp
	@! find $(FUZZ_DIR)/findings -type f | grep .

# The whole unit suite under AddressSanitizer and UndefinedBehaviorSanitizer
# (float-to-integer overflow included), in a build of its own without the
# benchmarks. GCC's instrumentation makes -Wmaybe-uninitialized misfire in
# the standard headers, so that warning is off here.
.PHONY: test-asan
ASAN_BUILD := build-asan
ASAN_FLAGS := -O1 -g1 -fno-omit-frame-pointer -Wno-maybe-uninitialized \
              -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all

test-asan: test-deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=None -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
	  "-DCMAKE_CXX_FLAGS=$(ASAN_FLAGS)" "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined"
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j$(JOBS)

# run/ is the working directory of the programs; the program gives it each
# file of data/ it lacks, as an installed program fills its per-user
# directory, so the settings made there first start from the computer's
# zone and what a user already has there stays.
RUN_DIR := --dir run --data data

run: build
	$(BUILD)/apps/tlv35 $(RUN_DIR)

run-cga: build
	$(BUILD)/apps/tlc35 $(RUN_DIR)

run-tintcard: build
	$(BUILD)/apps/tintcard $(RUN_DIR)

run-leafview: build
	$(BUILD)/apps/leafview $(RUN_DIR)

# Repeated runs, so that the medians the README quotes are steady.
BENCH_REPETITIONS ?= 9
bench: build-tests
	for b in $(BUILD)/bench/bench_*; do \
	  $$b --benchmark_repetitions=$(BENCH_REPETITIONS) --benchmark_report_aggregates_only=true || exit 1; \
	done

# Whole-process times of tellura's subcommands, from an installation in
# $(BUILD)/bench-install (README, "The almanac in a terminal").
.PHONY: bench-commands
bench-commands: build
	rm -rf $(BUILD)/bench-install
	cmake --install $(BUILD) --prefix $(CURDIR)/$(BUILD)/bench-install > /dev/null
	python3 bench/commands/measure.py $(BUILD)/bench-install

# The metainfo's screenshots in docs/: each edition's first picture of the
# live map at the June solstice, from a scratch copy of data/.
.PHONY: screenshots
screenshots: build
	rm -rf $(BUILD)/screenshots && mkdir -p $(BUILD)/screenshots && cp data/*.DAT data/MAP* $(BUILD)/screenshots/
	$(BUILD)/apps/tlv35 --dir $(BUILD)/screenshots --snapshot docs/screenshot-tlv35.png --at 2026-06-21T12:00:00
	$(BUILD)/apps/tlc35 --dir $(BUILD)/screenshots --snapshot docs/screenshot-tlc35.png --at 2026-06-21T12:00:00 --scale 2
	$(BUILD)/apps/tellura map --dir data --size 1600x900 --at 2026-12-21T18:00:00Z --output docs/tellura-map.png
	$(BUILD)/apps/tellura map --dir data --size 720x720 --projection globe --look-from sun \
	  --at 2026-12-21T18:00:00Z --output docs/tellura-globe.png

# Regenerates the installation data in data/ from public sources.
data:
	$(MAKE) -C tools/data

# Regenerates the ephemeris references of the accuracy table (Node.js and
# the pinned ephemeris package on first use) and prints the table; the
# README's copy is checked by make test.
.PHONY: accuracy
accuracy: build
	$(MAKE) -C tools/accuracy
	$(BUILD)/tools/tellura-accuracy tools/accuracy/reference.csv

# Regenerates the reference zones of the world's cities (Node.js and the
# pinned packages on first use) and prints how well the zone finders of
# both editions know them; the README's copy is checked by make test.
.PHONY: zone-accuracy
zone-accuracy: build
	$(MAKE) -C tools/zoneaccuracy
	$(BUILD)/tools/tellura-zone-accuracy tools/zoneaccuracy/cities.csv data

clean:
	rm -rf $(BUILD) $(WEB_BUILD) $(FUZZ_BUILD) $(ASAN_BUILD)
