# Two commands do everything on a fresh machine:
#   make test   installs missing packages, configures, builds and runs every test
#   make demo   the same build, then runs both programs on a demo Mac tree under build/demo
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
# LeakSanitizer is off: Qt, fontconfig and GraphicsMagick keep caches for the whole run that it
# would report. faketime preloads itself ahead of the sanitizer's run-time library, which is
# harmless for it.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0:abort_on_error=1 \
                UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
JOBS ?= $(shell nproc)
# The compiler cache of this checkout, shared by its build folders, rather than one in the home of
# whoever builds: a build leaves the person's home as it was. A CCACHE_DIR of your own stands.
export CCACHE_DIR ?= $(CURDIR)/.ccache
# Test and demo builds always name a loopback host for the maker's web server.
WEB_HOST ?= 127.0.0.1:8765

.PHONY: all deps configure build test test-without-musl sanitize fuzz demo artwork-sheet screenshots desktop-screenshots clean

all: build

deps:
	@bash tools/install-deps.sh

configure: deps
	bash tools/configure.sh $(BUILD_DIR) -DTARNIVEL_WEB_HOST=$(WEB_HOST)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The copy tools' tests in a build of its own whose small programs are linked with the system's C
# library, as where musl is not installed (musl-tools stays installed; the option passes it by),
# so that this way of building them keeps working. Only what those tests need is built.
WITHOUT_MUSL_DIR ?= build-without-musl
test-without-musl: deps
	bash tools/configure.sh $(WITHOUT_MUSL_DIR) -DTARNIVEL_WEB_HOST=$(WEB_HOST) -DTARNIVEL_USE_MUSL=OFF
	cmake --build $(WITHOUT_MUSL_DIR) -j $(JOBS) --target scripts_tests
	cd $(WITHOUT_MUSL_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) \
	  -R '^(CopyTools|CopyScripts|PasswordCopy)\.'

# The whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer, in a folder of its own.
sanitize: deps
	bash tools/configure.sh $(SANITIZE_DIR) -DTARNIVEL_WEB_HOST=$(WEB_HOST) -DTARNIVEL_SANITIZE=ON
	$(SANITIZER_ENV) cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && $(SANITIZER_ENV) QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The fuzz targets (clang's libFuzzer, installed when missing), each for FUZZ_SECONDS from the
# seed corpus in tests/fuzz/corpus; what they find new is kept in $(FUZZ_DIR)/corpus.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZERS = plist_roundtrip appledouble

fuzz: deps
	@bash tools/install-deps.sh --fuzz
	CC=clang CXX=clang++ bash tools/configure.sh $(FUZZ_DIR) -DTARNIVEL_WEB_HOST=$(WEB_HOST) -DTARNIVEL_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(addsuffix _fuzzer,$(FUZZERS))
	@for fuzzer in $(FUZZERS); do \
	  echo "== $$fuzzer for $(FUZZ_SECONDS) s"; \
	  mkdir -p $(FUZZ_DIR)/corpus/$$fuzzer && \
	  ASAN_OPTIONS=detect_leaks=0 $(FUZZ_DIR)/tests/fuzz/$${fuzzer}_fuzzer -max_total_time=$(FUZZ_SECONDS) \
	    -artifact_prefix=$(FUZZ_DIR)/ $(FUZZ_DIR)/corpus/$$fuzzer tests/fuzz/corpus/$$fuzzer || exit 1; \
	done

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
	bash tools/configure.sh $(SCREENSHOT_BUILD_DIR) -DTARNIVEL_WEB_HOST=$(SCREENSHOT_HOST) -DTARNIVEL_BUILD_TESTS=OFF
	cmake --build $(SCREENSHOT_BUILD_DIR) -j $(JOBS) --target tarnivel_screenshot
	QT_QPA_PLATFORM=offscreen "$(SCREENSHOT_BUILD_DIR)/tools/screenshot/tarnivel_screenshot" docs

# docs/tiger-1024x768.png, docs/leopard-1024x768.png and docs/choose-ical.png: the built program
# as it shows on a 1024 x 768 screen, in an X server of its own.
desktop-screenshots: build
	bash tools/desktop-screenshots.sh $(BUILD_DIR) docs

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR) $(WITHOUT_MUSL_DIR)
