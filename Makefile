# Two entry points: `make test` builds and runs every test, `make play` runs the game.
# `make assets` regenerates the committed asset package (neither of the others needs it).
# `make web` builds the web edition into $(WEB_BUILD)/site (and its test build into
# $(WEB_BUILD)/test-site), `make play-web` serves the public one.
# `make screens` retakes docs/screens; `make bench` runs the benchmarks and fails on a missed target.
BUILD     ?= build
WEB_BUILD ?= build-web
WEB_PORT  ?= 8930
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS      ?= $(shell nproc)
PACKAGES  := build-essential cmake ninja-build pkg-config python3 \
             libsdl2-dev libsdl2-mixer-dev libasound2-dev libgles-dev libegl-dev libgl1-mesa-dri \
             libpng-dev libsqlite3-dev libcurl4-openssl-dev libjansson-dev \
             libgtest-dev libgmock-dev libbenchmark-dev openjdk-17-jdk-headless \
             mpg123 valgrind xvfb xauth

# What `make fuzz` builds with: clang and its libFuzzer runtime.
FUZZ_PACKAGES := clang libclang-rt-dev

# What drawing in python takes: the generator's pictures, the screens' contact sheet.
DRAWING_PACKAGES := python3 python3-cairo fonts-comfortaa

# What the asset generator (tools/greybox.py) draws, speaks and plays with.
ASSET_PACKAGES := $(DRAWING_PACKAGES) festival festvox-us-slt-hts lame sox libsox-fmt-mp3 \
             fluidsynth fluid-soundfont-gm python3-mido

# What `make web` builds with: Debian's emscripten (its optimiser runs on Node with Debian's
# acorn), dpkg-dev to unpack the source packages of zlib, libpng and jansson, brotli for
# the site's precompressed copies.
WEB_PACKAGES := emscripten node-acorn nodejs dpkg-dev cmake ninja-build pkg-config python3 brotli
# Debian's folder of Node modules, where the optimiser finds acorn.
WEB_NODE_PATH := /usr/share/nodejs

.PHONY: deps drawing-deps asset-deps fuzz-deps assets configure build test test-asan fuzz play bench screens clean \
        web-deps web-sources web play-web web-test-deps test-web bench-web web-packages

# Installs the missing Debian packages of $(1) as root, or names them on one line to paste.
define install_missing
	@missing=$$(for p in $(1); do dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done | paste -sd ' '); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "installing: $$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "missing packages; run: sudo apt-get install -y $$missing"; exit 1; \
	  fi; \
	fi
endef

deps:
	$(call install_missing,$(PACKAGES))

drawing-deps:
	$(call install_missing,$(DRAWING_PACKAGES))

asset-deps:
	$(call install_missing,$(ASSET_PACKAGES))

fuzz-deps:
	$(call install_missing,$(FUZZ_PACKAGES))

web-deps:
	$(call install_missing,$(WEB_PACKAGES))

# `apt-get source` needs a deb-src entry: the system's own Debian suites, added once (root).
WEB_SRC_LIST := /etc/apt/sources.list.d/kestrawin-src.sources
web-sources:
	@if [ ! -f $(WEB_BUILD)/deps/.built-zlib-libpng-jansson ] && ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then \
	  if [ "$$(id -u)" != 0 ]; then echo "no deb-src entry for apt-get source; run make web as root once"; exit 1; fi; \
	  sed -n '/^Types: deb$$/,/^$$/p' /etc/apt/sources.list.d/debian.sources | sed 's/^Types: deb$$/Types: deb-src/' > $(WEB_SRC_LIST); \
	  if [ ! -s $(WEB_SRC_LIST) ]; then grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' > $(WEB_SRC_LIST:.sources=.list); rm -f $(WEB_SRC_LIST); fi; \
	  apt-get update -qq; \
	fi

# The web edition: the C libraries from Debian's sources (built once into $(WEB_BUILD)/deps),
# then the engine, the game and the web host with emscripten.
web: web-deps web-sources
	platform/web/build_deps.sh $(WEB_BUILD)
	NODE_PATH=$(WEB_NODE_PATH) emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release
	NODE_PATH=$(WEB_NODE_PATH) cmake --build $(WEB_BUILD) -j $(JOBS)
	@echo "web edition: $(WEB_BUILD)/site/index.html (make play-web serves it), test build: $(WEB_BUILD)/test-site/"

# Writes platform/web/packages.txt again (which package each asset goes in) from the files
# every scenario opens on the native host (strace).
web-packages: build
	$(call install_missing,strace)
	python3 tools/web_packages.py --build $(BUILD)

# Serves the web edition on this machine (and the local network) until Ctrl+C.
play-web: web
	@echo "Kestrawin in the browser: http://localhost:$(WEB_PORT)/  (on a phone: http://$$(hostname -I 2>/dev/null | cut -d' ' -f1):$(WEB_PORT)/)"
	python3 -m http.server $(WEB_PORT) --directory $(WEB_BUILD)/site

# The browser tests (tests/web/): Debian's chromium, driven by playwright-core at the version
# pinned in tests/web/package-lock.json, against the web edition served on localhost; the
# native host draws the reference pictures. Debian's npm only where no npm is on PATH (the
# one that comes with another Node.js is kept).
WEB_TEST_PACKAGES := chromium $(if $(shell command -v npm),,npm)
# The scenarios run side by side, a page for every two cores.
WEB_TEST_JOBS := $(shell j=$$(( $(JOBS) / 2 )); [ $$j -gt 0 ] && echo $$j || echo 1)
web-test-deps: web-deps
	$(call install_missing,$(WEB_TEST_PACKAGES))
	@node -e 'process.exit(+process.versions.node.split(".")[0] >= 20 ? 0 : 1)' || \
	  { echo "the browser tests need Node.js 20 or later (playwright-core); found $$(node --version)"; exit 1; }
	@cd tests/web && { [ node_modules/.package-lock.json -nt package-lock.json ] || npm ci --no-audit --no-fund --loglevel=error; }

# Each run's results go to a TAP file too, for the closing list of skipped tests.
WEB_TEST_REPORT = --test-reporter=spec --test-reporter-destination=stdout \
                  --test-reporter=tap --test-reporter-destination=$(abspath $(WEB_BUILD))/$(1).tap
# Each test file alone (the touch test first: it plays on the wall clock), then the scenarios.
WEB_TESTS := touch photos links gl lifecycle hostile store public packages offline
test-web: build web web-test-deps
	cd tests/web && for t in $(WEB_TESTS); do node --test $(call WEB_TEST_REPORT,web-$$t-results) $$t.test.mjs || exit 1; done
	cd tests/web && KESTRAWIN_WEB_JOBS=$(WEB_TEST_JOBS) node --test $(call WEB_TEST_REPORT,web-scenarios-results) scenarios.test.mjs

# The page's figures, then the same page at a phone's speed (CPU throttled), in one table.
bench-web: build web web-test-deps
	python3 bench/run_benchmarks.py $(BUILD)/bench --web tests/web bench.mjs bench_cpu.mjs

# Debian's python (where python3-cairo and python3-mido live), whatever python3 is first on PATH.
assets: asset-deps
	/usr/bin/python3 tools/greybox.py
	/usr/bin/python3 tools/greybox.py --check

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRAWIN_WERROR=ON

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Everything any test needs is installed first: the generator's tools included, since its
# tests draw and sound as `make assets` does. The run ends with every test one of its passes
# skipped, and why; with CI set a skip fails it (tests/skipped.py).
TEST_RESULTS := $(ASAN_BUILD)/ctest-results.xml \
                $(foreach t,$(WEB_TESTS) scenarios,$(WEB_BUILD)/web-$(t)-results.tap) $(BUILD)/ctest-results.xml
test: asset-deps build test-asan test-web
	@rm -f $(BUILD)/ctest-results.xml
	(cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --output-junit ctest-results.xml); \
	  status=$$?; python3 tests/skipped.py $(TEST_RESULTS) || status=1; exit $$status

# Every test and every scenario again under AddressSanitizer, LeakSanitizer and UBSan: any
# report fails its test (tests/sanitizer/ holds the defaults and the driver suppressions).
# The generator's and the web packaging's python tests run no code of ours, so they run in the plain pass only.
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKESTRAWIN_SANITIZE=ON -DKESTRAWIN_WERROR=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -E '^assets\.(greybox|sounds|web_packages)$$' --output-junit ctest-results.xml


# Fuzzes every parser of outside data for FUZZ_SECONDS each (tests/fuzz/run.sh prints the
# figures; FUZZ_TARGETS="scene png" picks some). The corpora grow in $(FUZZ_BUILD) from run
# to run; `make test` replays the committed ones with every build.
FUZZ_TARGETS ?=
fuzz: deps fuzz-deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKESTRAWIN_FUZZ=ON -DKESTRAWIN_WERROR=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	tests/fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# A window on a desktop; without a display the game runs headless for 10 s and says so.
# PLAY_ARGS passes options, e.g. PLAY_ARGS="--size 1920x1080" or PLAY_ARGS="--frames 90".
PLAY_ARGS ?=
play: configure
	cmake --build $(BUILD) -j $(JOBS) --target kestrawin
	$(BUILD)/platform/desktop/kestrawin $(PLAY_ARGS)

# Every benchmark of $(BUILD)/bench and the web edition's (tests/web/bench*.mjs; BENCHES=
# "bench_engine bench.mjs" picks some), their output as it comes, then one table: benchmark,
# figure, target, met/MISSED. Fails when a target is missed or a benchmark fails.
BENCHES ?=
bench: build web web-test-deps
	python3 bench/run_benchmarks.py $(BUILD)/bench --web tests/web $(BENCHES)

# Retakes docs/screens: runs the scenarios that take its screenshots in a fresh shots folder,
# replaces every committed one with what they draw, and tiles the contact sheet (the test
# screens.committed fails while a committed screenshot differs from what its scenario draws).
SHOTS := $(BUILD)/tests/scenarios/shots
screens: configure drawing-deps
	cmake --build $(BUILD) -j $(JOBS) --target kestrawin
	rm -rf $(SHOTS)
	cd $(BUILD) && ctest -L screenshots -j $(JOBS) --output-on-failure
	find docs/screens -maxdepth 1 -name '*.png' -delete
	cp $(SHOTS)/*.png docs/screens/
	/usr/bin/python3 tools/contact_sheet.py docs/screens docs/screens/contact_sheet.png

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
