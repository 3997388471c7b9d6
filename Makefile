# Two commands do everything on a fresh machine:
#   make test   installs missing packages, configures, builds and runs every test
#   make demo   the same build, then runs both programs on a demo Mac tree under build/demo
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
# Test and demo builds always name a loopback host for the maker's web server.
WEB_HOST ?= 127.0.0.1:8765

.PHONY: all deps configure build test demo artwork-sheet screenshots clean

all: build

deps:
	@bash tools/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -DTARNIVEL_WEB_HOST=$(WEB_HOST)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

demo: build
	bash tools/demo.sh $(BUILD_DIR)

# docs/artwork-sheet.png: the named pictures and a sample of the icons a build draws.
artwork-sheet: build
	cmake --build $(BUILD_DIR) --target artwork_sheet

# Renders both settings windows' panels to docs/{tiger,leopard}-{settings,about}.png. The pictures
# show the maker's real addresses, so they come from a build of their own that names the real web
# host; rendering them sends nothing anywhere.
SCREENSHOT_BUILD_DIR ?= build-screenshots
SCREENSHOT_HOST ?= www.kestrivan.example
screenshots: deps
	cmake -S . -B $(SCREENSHOT_BUILD_DIR) -DTARNIVEL_WEB_HOST=$(SCREENSHOT_HOST) -DTARNIVEL_BUILD_TESTS=OFF
	cmake --build $(SCREENSHOT_BUILD_DIR) -j $(JOBS) --target tarnivel_screenshot
	QT_QPA_PLATFORM=offscreen "$(SCREENSHOT_BUILD_DIR)/tools/screenshot/tarnivel_screenshot" docs

clean:
	rm -rf $(BUILD_DIR)
