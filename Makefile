# The two ways in: `make run` plays, `make test` checks everything.
JOBS ?= $(shell nproc)
RUN_ARGS ?=

.PHONY: run test setup build-release build-debug bench assets clean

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

test: build-debug
	ctest --preset debug -j $(JOBS)

bench: build-release
	@for b in build/release/bench/bench_*; do echo "== $$b"; $$b; done

assets:
	tools/make-assets

clean:
	rm -rf build
