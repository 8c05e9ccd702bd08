# The two commands of the README: `make run` and `make test`.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)

.PHONY: run test build sanitize bench deps clean

run: build
	$(BUILD)/app/vellmark

test: build sanitize
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j $(JOBS)

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

# The file layer, the ROM logic and the step rule once more under AddressSanitizer and
# UndefinedBehaviorSanitizer.
sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVELLMARK_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)

# Start-up time and peak memory against a bare Qt window, under a private Xvfb.
bench: deps
	scripts/install-deps.sh bench
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLMARK_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS)
	bench/run.sh $(BUILD) --pairs 20 --warmup 3

deps:
	scripts/install-deps.sh

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
