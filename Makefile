# make run   installs what is missing, builds the release program and starts the clock
# make test  installs what is missing, builds everything and runs every test
SHELL := /bin/bash
JOBS ?= $(shell nproc)

.PHONY: setup run build test test-linux test-windows bench clean

setup:
	@scripts/setup.sh

build: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

run: build
	@build/release/host/Tavlen $(ARGS)

test: setup
	@scripts/test.sh

bench: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target tavlen_bench
	@build/release/bench/tavlen_bench

clean:
	rm -rf build
