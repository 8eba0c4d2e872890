# The two everyday commands: `make run` and `make test`. Both install missing Debian
# packages first (scripts/install-deps) and build what they need.

JOBS ?= $(shell nproc)

# Let ccache share objects between clones of the tree (CI builds in a fresh clone).
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: run test deps dev asan tsan release bench-smoke format clean

deps:
	@scripts/install-deps

build/%/build.ninja:
	cmake --preset $* > /dev/null

dev: deps build/dev/build.ninja
	cmake --build --preset dev -j $(JOBS)

asan: deps build/asan/build.ninja
	cmake --build --preset asan -j $(JOBS)

# Only the service's and the HTTP engine's tests (the code that runs threads side by side).
tsan: deps build/tsan/build.ninja
	cmake --build --preset tsan -j $(JOBS)

release: deps build/release/build.ninja
	cmake --build --preset release -j $(JOBS)

# Every benchmark once, briefly, on the release build (CI runs it so none can rot).
bench-smoke: release
	cmake --build --preset release --target benchmark_smoke

# Every test, in the development build and again under ASan + UBSan; the service's and the
# HTTP engine's tests once more under ThreadSanitizer.
test: dev asan tsan
	ctest --preset dev
	ctest --preset asan
	ctest --preset tsan

run: dev
	@scripts/run

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
