# make run                 boots the reference board in the emulator
# make test [ONLY=area]    builds and runs every test, or those of one area
# make lint                checks formatting, clang-tidy and the direction of includes
# make bench               measures the figures and writes build/bench.json
# make fuzz                runs the fuzzers for longer than the tests do, then `make soak`
# make soak [EVENTS=n]     eight long random walks and every case of the fault sweeps (hours)
# Each installs what it lacks.

PYTHON := /usr/bin/python3 -B

.PHONY: firmware native run test lint bench fuzz soak packages clean

firmware native: packages
	@test -f build/$@/build.ninja || cmake --preset $@
	@cmake --build build/$@

run: firmware
	@tools/install_packages.sh $(if $(DISPLAY)$(WAYLAND_DISPLAY),qemu-system-gui)
	@$(PYTHON) tools/emulator.py

test: firmware native
	@$(PYTHON) tools/run_tests.py $(ONLY)

lint: firmware native
	@$(PYTHON) tools/lint.py

bench: firmware
	@test -f build/$@/build.ninja || cmake --preset $@
	@cmake --build build/$@ --target benchmarks
	@$(PYTHON) tools/bench.py $(ONLY)

fuzz: packages
	@test -f build/$@/build.ninja || cmake --preset $@
	@cmake --build build/$@ --target fuzzers
	@$(PYTHON) tools/fuzz.py $(if $(FOR),--seconds $(FOR)) $(ONLY)
	@$(if $(ONLY),,$(MAKE) --no-print-directory soak)

soak: firmware native
	@VORQ_EVENTS=$(or $(EVENTS),125000) VORQ_SWEEP_STEP=1 $(PYTHON) tools/run_tests.py whole

packages:
	@tools/install_packages.sh

clean:
	rm -rf build
