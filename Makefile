# The two ways in: `make run` plays, `make test` checks everything.
JOBS ?= $(shell nproc)
RUN_ARGS ?=

.PHONY: run test setup build-release build-debug build-release-tests bench assets clean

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

assets:
	tools/make-assets

clean:
	rm -rf build
