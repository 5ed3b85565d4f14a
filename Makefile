# The two commands a newcomer needs: `make play` and `make test`. Both install what is missing first.
.PHONY: play test build bench setup clean

setup:
	./scripts/setup

build: setup
	cmake --preset release >/dev/null
	cmake --build --preset release

play: build
	./build/release/orcade

test: setup
	cmake --preset test >/dev/null
	cmake --build --preset test
	cd build/test && ctest --output-on-failure -j2 --timeout 300

bench: setup
	cmake --preset bench >/dev/null
	cmake --build --preset bench
	./build/bench/orcade_bench

clean:
	rm -rf build
