# make run / make test work on a fresh Debian machine: missing packages are
# installed first (with sudo when not root).
PACKAGES := cmake g++ make pkg-config libsdl2-dev libpng-dev libgtest-dev \
            libbenchmark-dev kbd
BUILD    := build
JOBS     ?= $(shell nproc 2>/dev/null || echo 2)
SUDO     := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps build test test-unit run run-cga run-tintcard run-leafview seed bench data clean

all: build

# $(call apt-install,PACKAGES): installs those of PACKAGES that are missing.
apt-install = @missing=$$(for p in $(1); do dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing: $$missing"; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

deps:
	$(call apt-install,$(PACKAGES))

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j$(JOBS)

# Every kind of test the project has; each kind is a target of its own.
test: test-unit

test-unit: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

# run/ is the working directory of the programs; data/ seeds it without
# overwriting what a user already has there (their settings).
seed:
	mkdir -p run
	cp -n data/* run/ 2>/dev/null || true
	rm -f run/README

run: build seed
	cd run && ../$(BUILD)/apps/tlv35

run-cga: build seed
	cd run && ../$(BUILD)/apps/tlc35

run-tintcard: build seed
	cd run && ../$(BUILD)/apps/tintcard

run-leafview: build seed
	cd run && ../$(BUILD)/apps/leafview

# Repeated runs, so that the medians the README quotes are steady.
BENCH_REPETITIONS ?= 9
bench: build
	for b in $(BUILD)/bench/bench_*; do \
	  $$b --benchmark_repetitions=$(BENCH_REPETITIONS) --benchmark_report_aggregates_only=true || exit 1; \
	done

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

clean:
	rm -rf $(BUILD)
