# The two set-up commands: `make play` and `make test`. Each installs what is missing from
# Debian's packages, configures and builds; then plays the game or runs every test.

PRESET ?= debug
BUILD  := build/$(PRESET)
PACKAGES := cmake ninja-build g++ pkg-config libbox2d-dev libsdl2-dev libsdl2-mixer-dev libstb-dev \
            fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool

.PHONY: play test build deps asan clean

deps:
	@scripts/install-deps.sh $(PACKAGES)

build: deps
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $$(nproc)

play: build
	@scripts/play.sh $(BUILD)

test: build
	@ctest --preset $(PRESET)

asan:
	@$(MAKE) --no-print-directory test PRESET=asan

clean:
	rm -rf build
