# The two commands of the README: `make run` and `make test`.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
WINDOWS_BUILD ?= build-windows
JOBS ?= $(shell nproc)
CONFIGURE = cmake -S . -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: run test bench clean

run:
	scripts/install-deps.sh
	$(CONFIGURE) -B $(BUILD) -DVELLMARK_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)
	$(BUILD)/app/vellmark

# Every test; the whole suite once more under AddressSanitizer and UndefinedBehaviorSanitizer;
# then the Windows build of the file layer, the ROM logic and the step rule, tested under Wine.
test:
	scripts/install-deps.sh test
	$(CONFIGURE) -B $(BUILD) -DVELLMARK_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVELLMARK_TESTS=ON -DVELLMARK_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j $(JOBS)
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=Release
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	cd $(WINDOWS_BUILD) && ctest --output-on-failure

# Start-up time and peak memory against a bare Qt window, under a private Xvfb.
bench:
	scripts/install-deps.sh bench
	$(CONFIGURE) -B $(BUILD) -DVELLMARK_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS)
	bench/run.sh $(BUILD) --pairs 20 --warmup 3

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(WINDOWS_BUILD)
