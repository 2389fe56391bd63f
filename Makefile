# The two commands of the README, and a few for developers.
BUILD ?= build
JOBS ?= $(shell nproc)
DEMO_DIR := $(BUILD)/bin/data

.PHONY: setup build run test bench format clean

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

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

format:
	clang-format -i $$(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp')

clean:
	rm -rf $(BUILD)
