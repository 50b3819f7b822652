# Velmora: `make run` builds and starts the application; `make test` builds
# everything and runs every test; `make bench` runs the benchmarks. Each
# installs what is missing on a fresh Debian 12 machine first.

SHELL := /bin/bash
JOBS ?= $(shell nproc)

APT_PACKAGES := build-essential cmake ninja-build pkg-config \
  libsqlite3-dev sqlite3 nlohmann-json3-dev libargon2-dev libbrotli-dev \
  libgtk-3-dev libwebkit2gtk-4.1-dev googletest libgtest-dev \
  webkit2gtk-driver xvfb xauth

RELEASE_DIR := build/release
TEST_DIR := build/test

.PHONY: all run test bench fuzz deps apt npm ui host host-test test-host test-ui test-e2e clean

all: host

deps: apt npm

# Installs only what dpkg does not already report as installed. Node and npm
# count as present when the commands exist, whichever package brought them.
apt:
	@missing=$$(for p in $(APT_PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || echo $$p; done); \
	command -v npm >/dev/null 2>&1 || missing="$$missing nodejs npm"; \
	if [ -n "$$missing" ]; then \
	  echo "Installing: $$missing"; \
	  if [ "$$(id -u)" = 0 ]; then SUDO=; else SUDO=sudo; fi; \
	  $$SUDO apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq --no-install-recommends $$missing; \
	fi

npm: ui/node_modules/.package-lock.json

ui/node_modules/.package-lock.json: ui/package-lock.json ui/package.json
	cd ui && npm ci --no-audit --no-fund
	@touch $@

ui: npm
	cd ui && npm run build

host: deps ui
	cmake -S host -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_TEST_BUILD=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target velmora

run: host
	./$(RELEASE_DIR)/velmora

host-test: deps ui
	cmake -S host -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TEST_BUILD=ON
	cmake --build $(TEST_DIR) -j $(JOBS)

test-host: host-test
	cd $(TEST_DIR) && ctest -j $(JOBS) --output-on-failure

test-ui: npm
	cd ui && npm test

test-e2e: host-test
	cd e2e && VELMORA_BINARY=$(CURDIR)/$(TEST_DIR)/velmora xvfb-run -a node --test --test-concurrency=1 --test-reporter=./summary-reporter.mjs *.test.mjs

test: test-host test-ui test-e2e

bench: deps ui
	cmake -S host -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_TEST_BUILD=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS)
	./bench/run-all $(RELEASE_DIR)

# Fuzzing, by hand only: builds the harnesses of host/fuzz with clang 16 (with
# ASan and UBSan) and runs each in turn for FUZZ_SECONDS, keeping its corpus in
# build/fuzz/corpus. A harness that finds a fault stops and leaves the input in
# build/fuzz/finding-<harness>-*; the others still run, and the run then fails.
FUZZ_DIR := build/fuzz
FUZZ_SECONDS ?= 300
FUZZ_HARNESSES ?= dump_reader import_twice json_arguments auth_record text_readers
FUZZ_PACKAGES := clang-16 libclang-rt-16-dev

fuzz: apt
	@missing=$$(for p in $(FUZZ_PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing: $$missing"; \
	  if [ "$$(id -u)" = 0 ]; then SUDO=; else SUDO=sudo; fi; \
	  $$SUDO apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq --no-install-recommends $$missing; \
	fi
	cmake -S host/fuzz -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++-16
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_HARNESSES))
	@cd $(FUZZ_DIR) && failed=; for h in $(FUZZ_HARNESSES); do \
	  mkdir -p corpus/$$h; \
	  seeds=; [ -d $(CURDIR)/host/fuzz/seeds/$$h ] && seeds=$(CURDIR)/host/fuzz/seeds/$$h; \
	  [ $$h = dump_reader ] && seeds="$$seeds $(CURDIR)/host/src/patient_import/testdata"; \
	  dict=; [ -f $(CURDIR)/host/fuzz/$$h.dict ] && dict=-dict=$(CURDIR)/host/fuzz/$$h.dict; \
	  echo "=== fuzz_$$h for $(FUZZ_SECONDS) s"; \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/host/fuzz/lsan.supp \
	    ./fuzz_$$h $$dict -max_total_time=$(FUZZ_SECONDS) -timeout=20 -rss_limit_mb=4096 \
	    -print_final_stats=1 -artifact_prefix=finding-$$h- corpus/$$h $$seeds || failed="$$failed $$h"; \
	done; \
	if [ -n "$$failed" ]; then echo "findings (build/fuzz/finding-*) from:$$failed"; exit 1; fi

clean:
	rm -rf build dist
