# The two ways in: `make run` plays, `make test` checks everything.
JOBS ?= $(shell nproc)
RUN_ARGS ?=

FUZZ_SECONDS ?= 600
FUZZ_SEED ?= 1
FUZZ_TARGET ?= all

.PHONY: run test setup build-release build-debug build-release-tests bench fuzz assets clean

setup:
	@scripts/setup

build-release: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

build-debug: setup
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)

run: build-release
	scripts/run $(RUN_ARGS)

# The optimised engine (object heap, worker threads, no sanitizers) under its tests.
build-release-tests: setup
	cmake --preset release-tests
	cmake --build --preset release-tests -j $(JOBS)

# Every test in the sanitised debug build, then the engine's tests again on the optimised code.
test: build-debug build-release-tests
	ctest --preset debug -j $(JOBS)
	ctest --preset release-tests -j $(JOBS)

bench: build-release
	@for b in build/release/bench/bench_*; do echo "== $$b"; $$b; done

# The loaders' fuzzer for as long as asked, per target, under the sanitizers (`make test` runs
# each target for a few seconds). Inputs that break a loader are written to build/fuzz-faults.
fuzz: build-debug
	OSTRA_ASSETS=$(CURDIR)/assets build/debug/tools/fuzz/ostra_fuzz --target $(FUZZ_TARGET) \
		--seconds $(FUZZ_SECONDS) --seed $(FUZZ_SEED) --crashes build/fuzz-faults

assets:
	tools/make-assets

clean:
	rm -rf build
