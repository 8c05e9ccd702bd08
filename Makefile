# The two commands of the README: `make run` and `make test`; `make check` for the fast tests.
JOBS ?= $(shell nproc)
# Qt wants a runtime folder: without one it makes /tmp/runtime-$USER and leaves it there.
ifeq ($(XDG_RUNTIME_DIR),)
export XDG_RUNTIME_DIR := $(CURDIR)/build/runtime
endif
# The Windows tests' Wine prefixes, as cmake/testing.cmake names their pool.
WINE_POOL = $(CURDIR)/build-windows/wine

# Where `make web` serves the page.
WEB_PORT ?= 8000

.PHONY: run test check bench web format clean

run:
	scripts/install-deps.sh
	cmake --preset run
	cmake --build --preset run -j $(JOBS)
	@scripts/check-display.sh
	build/app/vellmark

# Every test; the whole suite once more under AddressSanitizer and UndefinedBehaviorSanitizer;
# then the Windows build (both programs, their window and file layers), tested under Wine; then
# the browser build (WebAssembly), tested under Node and Chromium. Each step after the packages
# runs in temporary folders and a home folder of its own, and fails on anything it leaves there
# (tests/support/sandbox.sh).
SANDBOX = tests/support/sandbox.sh
# A preset's configuration, build and suite.
define build_and_test
$(SANDBOX) cmake --preset $(1)
$(SANDBOX) cmake --build --preset $(1) -j $(JOBS)
$(SANDBOX) ctest --preset $(1) -j $(JOBS)
endef
test:
	scripts/install-deps.sh test
	$(call build_and_test,default)
	$(call build_and_test,null)
	$(call build_and_test,sanitize)
	$(call build_and_test,windows)
	$(call build_and_test,web)

# The unit tests, and the window suite on the null backend (no toolkit, no display): well under a
# minute. The real window's suite runs in `make test`.
check:
	scripts/install-deps.sh test
	cmake --preset default
	cmake --build --preset default -j $(JOBS)
	ctest --preset default -L '^unit$$' -j $(JOBS)
	cmake --preset null
	cmake --build --preset null -j $(JOBS)
	ctest --preset null -j $(JOBS)

# Start-up time and peak memory against a bare Qt window, under a private Xvfb; a BPS patch of a
# 1 GiB ROM against a zlib program that only reads it and takes its CRC-32s, and info of it
# against one that only reads it and takes its three hashes; then Vellmark.exe against a bare
# Win32 window, both under Wine; then the page's first visit in headless Chromium against the
# same elements as static HTML. Every bench runs; it fails at the end if any missed its bound.
bench:
	scripts/install-deps.sh test bench web
	cmake --preset default -DVELLMARK_BENCH=ON
	cmake --build --preset default -j $(JOBS)
	cmake --preset windows -DVELLMARK_BENCH=ON
	cmake --build --preset windows -j $(JOBS)
	cmake --preset web
	cmake --build --preset web -j $(JOBS) --target vellmark_page
	bench/run_all.sh build build-windows build-web

# The page for the browser, built into build-web/page and served on this machine alone.
web:
	scripts/install-deps.sh web
	cmake --preset web
	cmake --build --preset web -j $(JOBS) --target vellmark_page
	@echo "Vellmark is at http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C ends the server)"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory build-web/page

# Fails when a source file differs from what the repository's .clang-format makes of it.
format:
	scripts/check-format.sh

# Also the Wine prefixes' displays and programs, which a run cut short leaves running.
clean:
	if [ -d build-windows ]; then VELLMARK_WINE_POOL=$(WINE_POOL) tests/support/wine-run.sh --stop; fi
	rm -rf build build-null build-sanitize build-windows build-web
