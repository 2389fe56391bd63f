# The two commands of the README, and a few for developers.
BUILD ?= build
JOBS ?= $(shell nproc)
DEMO_DIR := $(BUILD)/bin/data

CHECK_BUILD ?= build-check
# Leaks in the system's own libraries (fontconfig, Qt's platform plugin) are not ours to fix.
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(abspath scripts/lsan.supp):print_suppressions=0

.PHONY: setup build run test check bench format clean

setup:
	@bash scripts/setup.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@[ -f $(DEMO_DIR)/Sysinfo.mdb ] || $(BUILD)/bin/dorvex-admin init $(DEMO_DIR) --demo
	@[ -f $(BUILD)/bin/ShellDesktop.ini ] || printf '[系统配置]\r\n数据路径=%s\r\n' "$(abspath $(DEMO_DIR))" | iconv -f UTF-8 -t GB18030 > $(BUILD)/bin/ShellDesktop.ini
	$(BUILD)/bin/Dorvex

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer, in its own tree.
check: setup
	@[ -f $(CHECK_BUILD)/CMakeCache.txt ] || cmake -S . -B $(CHECK_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDORVEX_SANITIZE=ON >/dev/null
	cmake --build $(CHECK_BUILD) -j $(JOBS)
	cd $(CHECK_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

bench: build
	cmake --build $(BUILD) -j $(JOBS) --target benches
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

format:
	clang-format -i $$(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp')

clean:
	rm -rf $(BUILD) $(CHECK_BUILD)
