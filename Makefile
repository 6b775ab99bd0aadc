# make run   installs what is missing, builds the release program and starts the clock
# make test  installs what is missing, builds everything and runs every test
# make fuzz  builds the libFuzzer programs (clang) and fuzzes each target FUZZ_SECONDS (60) seconds
SHELL := /bin/bash
JOBS ?= $(shell nproc)

.PHONY: setup run build test test-linux test-windows bench fuzz clean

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

fuzz: setup
	@JOBS=$(JOBS) FUZZ_SECONDS=$(or $(FUZZ_SECONDS),60) scripts/fuzz.sh

clean:
	rm -rf build
