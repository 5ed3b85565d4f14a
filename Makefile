# The two commands a newcomer needs: `make play` and `make test`. Both install what is missing first.
# Without make, `./run play` and `./run test` install it too and then do the same.
.PHONY: play test build package bench balance fuzz kill-test soak lint setup clean web serve-web test-web

setup:
	./scripts/setup

build: setup
	cmake --preset release >/dev/null
	cmake --build --preset release

play: build
	./build/release/orcade

# The Debian package (build/package/orcade_VERSION_ARCH.deb), checked by desktop-file-validate,
# appstreamcli and lintian, and played from a temporary folder it was unpacked into.
package: build
	rm -rf build/package
	cpack --config build/release/CPackConfig.cmake -G DEB -B build/package
	./packaging/check_deb.sh build/package/orcade_*.deb

test: setup
	python3 tools/levels/make_levels.py --check
	cmake --preset test >/dev/null
	cmake --build --preset test
	cd build/test && ctest --output-on-failure -j2 --timeout 300
	$(MAKE) --no-print-directory test-web
	./tools/reliability/fuzz.sh 10

# Each fuzz target for FUZZ_SECONDS (default 300) from its seed corpus in fuzz/corpus.
FUZZ_SECONDS ?= 300
fuzz: setup
	./tools/reliability/fuzz.sh $(FUZZ_SECONDS)

# 100 SIGKILLs of a process writing coins; the store must open with the last value written.
# Then 200 SIGKILLs of orcade-sim buying in the shop, for three seeds: coins + what is owned must
# add up after each; and 20 rounds of two processes shopping on one store at once.
kill-test: setup
	cmake --preset release >/dev/null
	cmake --build --preset release --target orcade-coin-writer orcade-sim
	./tools/reliability/kill_test.py --kills 100
	for seed in 1 2 3; do ./tools/reliability/kill_test.py --shop --kills 200 --seed $$seed || exit 1; done
	./tools/reliability/kill_test.py --race 20

# The bot plays "Survival1" with an invulnerable hero for an hour of game time.
soak: setup
	cmake --preset release >/dev/null
	cmake --build --preset release --target orcade-soak
	./build/release/orcade-soak --minutes 60

bench: setup
	cmake --preset bench >/dev/null
	cmake --build --preset bench
	./build/bench/orcade_bench

# The bot plays every level, both skills, 30 seeds, four runs at a time: docs/balance.md and .png;
# then again on 30 other seeds: docs/balance-other-seeds.md and .png (no tuning looked at either set).
balance: setup
	cmake --preset release >/dev/null
	cmake --build --preset release --target orcade-sim
	python3 tools/levels/balance.py --jobs 4 --first-seed 4001
	python3 tools/levels/balance.py --jobs 4 --first-seed 5001 --out docs/balance-other-seeds.md

# The browser build (build/web: page, script, WebAssembly, data, manifest, icons, service worker).
# Debian's Emscripten uses its own prebuilt library cache, so EM_CACHE stays unset, and finds its
# JavaScript parser through NODE_PATH.
EMSCRIPTEN_ENV = env -u EM_CACHE NODE_PATH=/usr/share/nodejs
# The Node.js the set-up chose for the browser test (the system's, or the project's own when the
# system's is older than the test's npm packages need).
NODE = ./scripts/nodejs

web: setup
	$(EMSCRIPTEN_ENV) emcmake cmake -S web -B build/web-build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	$(EMSCRIPTEN_ENV) cmake --build build/web-build
	python3 web/assemble.py build/web-build build/web

serve-web: web
	$(NODE) web/serve.mjs build/web --port 8080

test-web: web
	$(NODE) --test tests/web/*.test.mjs

# clang-tidy with the checks of .clang-tidy over every source of ours, in batches of eight
# sources (tools/lint/lint.py), the fuzz targets and the page's own sources (from the browser
# build's compile commands) included; prints only findings, and any finding fails. LINT_JOBS:
# jobs (default: the cores this runs on, at most 4).
lint: setup
	cmake --preset lint >/dev/null
	$(EMSCRIPTEN_ENV) emcmake cmake -S web -B build/web-build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	python3 tools/lint/lint.py build/lint --web build/web-build $${LINT_JOBS:+--jobs $$LINT_JOBS}

clean:
	rm -rf build
