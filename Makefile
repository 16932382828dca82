# Thin wrapper over CMake. `make run` and `make test` work on a fresh Debian 12 machine.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
ARGS       ?=

.PHONY: deps build run test test-asan bench bench-table install package clean

deps:
	@./scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/app/limnerhaven $(ARGS)

test: build test-asan
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The core tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DLIMNER_SANITIZE=ON -DLIMNER_APP=OFF -DLIMNER_BENCH=OFF >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS) --target core_tests
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -L core

# The style table renders whole processes at 1, 12 and 24 MP (about an hour for all styles);
# narrow it with e.g. TABLE_ARGS="--styles 9,18 --sizes 1,12".
bench: build
	./$(BUILD)/bench/limner_bench $(BENCH_ARGS)
	./$(BUILD)/bench/limner_batch_jobs
	./$(BUILD)/bench/limner_style_table $(TABLE_ARGS)

bench-table: build
	./$(BUILD)/bench/limner_style_table $(TABLE_ARGS)

# Installs into PREFIX (default /usr/local): the program, its desktop entry, icons and file types.
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package in build/: apt install ./build/limnerhaven_*.deb pulls what it needs.
package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
