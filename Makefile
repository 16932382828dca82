# Thin wrapper over CMake. `make run` and `make test` work on a fresh Debian 12 machine.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
TSAN_BUILD ?= build-tsan
JOBS       ?= $(shell nproc)
ARGS       ?=

.PHONY: deps build run test test-asan test-tsan fuzz fuzz-build test-fuzz bench bench-table install package clean

deps:
	@./scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/app/limnerhaven $(ARGS)

test: build test-asan test-fuzz
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The core tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DLIMNER_SANITIZE=ON -DLIMNER_APP=OFF -DLIMNER_BENCH=OFF >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS) --target core_tests
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -L core

# The libFuzzer targets of tests/fuzz, built with clang in their own folder (the normal build
# stays with the default compiler). `make fuzz` runs each for FUZZ_SECONDS; `make test` runs each
# for FUZZ_SMOKE_SECONDS. Findings are kept in $(FUZZ_BUILD)/tests/fuzz/<target>/findings.
FUZZ_SECONDS       ?= 60
FUZZ_SMOKE_SECONDS ?= 15
fuzz-build: deps
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release -DLIMNER_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)

fuzz: fuzz-build
	cd $(FUZZ_BUILD) && FUZZ_SECONDS=$(FUZZ_SECONDS) ctest -L fuzz -j $(JOBS) --output-on-failure \
	  --timeout $$(( $(FUZZ_SECONDS) + 600 ))

test-fuzz: fuzz-build
	cd $(FUZZ_BUILD) && FUZZ_SECONDS=$(FUZZ_SMOKE_SECONDS) ctest -L fuzz -j $(JOBS) --output-on-failure

# Renders side by side on worker threads (the style overview's tiles, thread counts, the band
# pool) under ThreadSanitizer, in a build of the core without OpenMP. Not part of `make test`:
# the extra build of the core takes about ten minutes on two cores; the tests about two.
test-tsan: deps
	@cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLIMNER_TSAN=ON -DLIMNER_APP=OFF -DLIMNER_BENCH=OFF >/dev/null
	@cmake --build $(TSAN_BUILD) -j $(JOBS) --target core_tests
	cd $(TSAN_BUILD) && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
		ctest --output-on-failure -j $(JOBS) -R '^(ContactSheetThreads|RenderThreads|ParallelBands)[.]'

# `make bench`: the benchmarks and a short style table, the styles whose cost grows fastest on
# the enlarged photo at 1 and 12 MP (a few minutes). `make bench-table`: the full table, every
# style on all three contents at 1, 12 and 24 MP (about an hour); narrow either with e.g.
# TABLE_ARGS="--styles 9,18 --sizes 1,12".
SHORT_TABLE_ARGS ?= --styles 9,10,11,12,16,17,18,21 --contents enlarged --sizes 1,12
bench: build
	./$(BUILD)/bench/limner_bench $(BENCH_ARGS)
	./$(BUILD)/bench/limner_batch_jobs
	./$(BUILD)/bench/limner_style_table $(if $(TABLE_ARGS),$(TABLE_ARGS),$(SHORT_TABLE_ARGS))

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
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(TSAN_BUILD)
