# The set-up commands: `make play` and `make test`. Each installs what is missing from Debian's
# packages, configures and builds; then plays the game or runs every test. `make package` builds the
# Debian package.

PRESET ?= debug
BUILD  := build/$(PRESET)
# What the game alone needs to build and run: all that `make play` installs.
PLAY_PACKAGES := cmake ninja-build g++ pkg-config libbox2d-dev libsdl2-dev libsdl2-mixer-dev libstb-dev \
            fonts-dejavu-core
# Tests, benchmarks, sanitizers and the package's checks.
PACKAGES := $(PLAY_PACKAGES) libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool \
            strace clang libclang-rt-14-dev dpkg-dev desktop-file-utils appstream lintian
# The browser build and its tests (make web, make serve, the browser part of make test); fonttools
# cuts the fonts the page ships down to the characters the game draws, node-terser minifies its scripts.
WEB_PACKAGES := emscripten chromium chromium-driver nodejs npm fonttools node-terser
# The plotter of the difficulty curve (make difficulty).
DIFFICULTY_PACKAGES := gnuplot-nox

FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)

.PHONY: play test build deps play-deps web-deps asan tsan fuzz clean web serve package

deps:
	@scripts/install-deps.sh $(PACKAGES)

play-deps:
	@scripts/install-deps.sh $(PLAY_PACKAGES)

# Only the browser build and the tests need these; `make play` goes without.
web-deps:
	@scripts/web/install-deps.sh $(WEB_PACKAGES)

build: deps
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS)

# Only what plays, optimised: the game where there is a display, else the headless runner for the
# demo; no tests, no benchmarks.
play: play-deps
	@cmake --preset play >/dev/null
	@if [ -n "$${DISPLAY:-}$${WAYLAND_DISPLAY:-}" ]; then target=longshot; else target=longshot-sim; fi; \
	    cmake --build --preset play -j $(JOBS) --target $$target
	@scripts/play.sh build/play

# The Debian package of the optimised build, checked as the tests check it.
package: deps
	@cmake --preset play >/dev/null
	@cmake --build --preset play -j $(JOBS)
	@rm -f build/play/longshot_*.deb
	@cd build/play && cpack --config CPackConfig.cmake -B . >/dev/null
	@bash tests/desktop/package_check.sh --deb build/play/longshot_*.deb
	@ls build/play/longshot_*.deb

# The C++ tests first, so that a registry out of reach stops only the browser's.
test: build
	@ctest --preset $(PRESET)
	@$(MAKE) --no-print-directory web-deps
	@scripts/web/test.sh $(PRESET)

web: deps web-deps
	@scripts/web/build.sh

serve: web
	@scripts/web/serve.sh

asan:
	@$(MAKE) --no-print-directory test PRESET=asan

# The threads' hand-offs under the thread sanitizer: the reward stress and background save tests, repeated.
tsan: deps
	@cmake --preset tsan >/dev/null
	@cmake --build --preset tsan -j $(JOBS)
	@ctest --preset tsan

# Each parser's fuzzing target for FUZZ_SECONDS, from the seeds in tests/fuzz/corpus; what it finds
# on the way is kept in build/fuzz/corpus, a failing input in build/fuzz/.
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@for t in settings script replay; do \
	    mkdir -p build/fuzz/corpus/$$t; \
	    echo "fuzz_$$t: $(FUZZ_SECONDS) s"; \
	    build/fuzz/tests/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	        -artifact_prefix=build/fuzz/ build/fuzz/corpus/$$t tests/fuzz/corpus/$$t \
	        2>build/fuzz/$$t.log || { tail -n 60 build/fuzz/$$t.log; exit 1; }; \
	    grep -h "number_of_executed_units" build/fuzz/$$t.log; \
	done

clean:
	rm -rf build

# The novice's win rate on every level: docs/difficulty.tsv, docs/difficulty.png and the README's table.
.PHONY: difficulty
difficulty: deps
	@scripts/install-deps.sh $(DIFFICULTY_PACKAGES)
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target longshot-sim
	@scripts/difficulty.sh build/release

# Every benchmark of the optimised build, with its figures and targets at the end.
.PHONY: bench
bench: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@scripts/bench.sh build/release
