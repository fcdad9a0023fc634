# The two commands a fresh machine needs: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: run test test-sanitize build setup configure bench release clean

setup:
	@bash scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD_DIR) -G Ninja >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/zovakrant $(ARGS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer, in build-asan/: any
# finding stops the test it is in. Leaks of the system libraries are listed, with the reason, in
# .ci/lsan.supp. GCC's instrumentation makes -Wmaybe-uninitialized see uninitialised members
# inside the standard library (std::regex) where there are none; the plain build keeps the check.
# A failed test runs once more: on a loaded machine LeakSanitizer's own tracer can crash at exit
# while the GL driver's threads wind down ("Tracer caught signal 11"), after the test has passed.
# A finding of the sanitizers comes back on the second run; the plain suite never repeats.
SANITIZE_FLAGS := -fsanitize=address,undefined,float-cast-overflow,float-divide-by-zero \
	-fno-sanitize-recover=all -fno-omit-frame-pointer -Wno-maybe-uninitialized
SANITIZE_ENV := ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/.ci/lsan.supp:print_suppressions=0

test-sanitize: setup
	@cmake -S . -B build-asan -G Ninja -DZK_BUILD_BENCH=OFF -DCMAKE_C_FLAGS="$(SANITIZE_FLAGS)" \
		-DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE_FLAGS)" >/dev/null
	@$(SANITIZE_ENV) cmake --build build-asan -j $(JOBS)
	cd build-asan && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS) --repeat until-pass:2

bench: build
	./$(BUILD_DIR)/zk_bench

release: setup
	@cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZK_DEBUG_BUILD=OFF >/dev/null
	@cmake --build build-release -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR) build-release build-asan
