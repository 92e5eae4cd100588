# KIVO: `make run` builds and starts the editor, `make test` builds and runs every test,
# `make install` installs it under PREFIX, `make deb` builds its Debian package.
# All first install any missing Debian packages (through sudo when not root).

BUILD    ?= build
SANITIZE ?=
JOBS     ?= $(shell nproc)
PREFIX   ?= /usr/local
# Qt's Wayland platform for Wayland sessions; the desktop's own tools, which check the installed
# tree and the package (desktop-file-utils, appstream, groff, shared-mime-info, GLib's gio, xdg-mime,
# file, lintian), and Debian's packaging tools; window managers and X tools for the focus table
# (icewm, openbox, xdotool, xprop and xev); a Wayland compositor with a headless back end (weston) for the
# windows' app id; an AT-SPI client and its bus, to read the board as a screen reader does
# (python3-pyatspi, at-spi2-core, dbus-bin's dbus-run-session).
PACKAGES := cmake make g++ qt6-base-dev qt6-base-private-dev libxcb1-dev pkgconf libgtest-dev lua5.1 xvfb xauth clang-format \
  qt6-wayland desktop-file-utils appstream groff-base shared-mime-info libglib2.0-bin xdg-utils file lintian dpkg-dev \
  icewm openbox xdotool x11-utils weston python3-pyatspi at-spi2-core dbus-bin

ifeq ($(SANITIZE),1)
BUILD := $(BUILD)-sanitize
CMAKE_FLAGS += -DKIVO_SANITIZE=ON
endif

.PHONY: all deps build test run install uninstall deb bench bench-startup bench-windows format format-check lint clean windows test-windows

all: build

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg -s $$p 2>/dev/null | grep -q '^Status: install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  sudo=""; [ "$$(id -u)" -eq 0 ] || sudo=sudo; \
	  echo "Installing:$$missing"; \
	  $$sudo apt-get update -qq && $$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	fi

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure --timeout 120 -j $(JOBS)

run: build
	$(BUILD)/bin/kivo

# PREFIX/bin/kivo, its pictures in PREFIX/share/kivo/Pic and the desktop's files for it, below
# DESTDIR when given (make install PREFIX=~/.local for one user): a release build of its own,
# without the tests, installed stripped. make uninstall takes away what it put there.
INSTALL_BUILD := build-install

install: deps
	cmake -S . -B $(INSTALL_BUILD) -DCMAKE_BUILD_TYPE=Release -DKIVO_TESTS=OFF
	cmake --build $(INSTALL_BUILD) -j $(JOBS)
	DESTDIR="$(DESTDIR)" linux/install.sh $(INSTALL_BUILD) "$(PREFIX)"

uninstall:
	DESTDIR="$(DESTDIR)" linux/uninstall.sh $(INSTALL_BUILD) "$(PREFIX)"

# The Debian package, build-deb/kivo_<version>_<arch>.deb: a build of its own for /usr with
# Debian's compiler and linker flags with every hardening, without the tests, packed by
# linux/deb.sh. Its build and its files are dated by the commit (outside git, the release date),
# so that two builds of one commit are the same: Qt's resource compiler writes that date for the
# files built into the program.
deb: export SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null || \
  date -u -d "$$(sed -n 's/^set(KIVO_RELEASE_DATE \(.*\))$$/\1/p' linux/CMakeLists.txt)" +%s)
deb: deps
	eval "$$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"; CXXFLAGS="$$CXXFLAGS $$CPPFLAGS" \
	  cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr -DKIVO_TESTS=OFF -DKIVO_GZIP_GUIDES=ON
	cmake --build build-deb -j $(JOBS) --target kivo tile_pictures hicolor_icons
	linux/deb.sh build-deb

# The Windows program, cross-built on Debian: build-windows/kivo-<version>-windows-x64.zip. The
# first run also builds Qt for Windows once into ~/.cache/kivo (minutes); see windows/.
WINDOWS_JOBS ?= $(shell n=$$(nproc); [ $$n -gt 10 ] && n=10; echo $$n)

windows: deps
	JOBS=$(WINDOWS_JOBS) windows/build.sh program

# The whole suite cross-built for Windows and run under Wine, one Wine process per test program.
test-windows: deps
	JOBS=$(WINDOWS_JOBS) windows/test.sh

# Start-up of kivo.exe under Wine beside an empty Qt window of the same Qt (see windows/bench.sh).
bench-windows: deps
	JOBS=$(WINDOWS_JOBS) windows/bench.sh

# Benchmarks in a separate optimised tree; not part of `make test`. The start-up probe runs last.
bench: deps
	@dpkg -s libbenchmark-dev >/dev/null 2>&1 || { sudo=""; [ "$$(id -u)" -eq 0 ] || sudo=sudo; $$sudo apt-get install -y --no-install-recommends libbenchmark-dev; }
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKIVO_BENCH=ON
	cmake --build build-bench -j $(JOBS)
	build-bench/bin/kivo_bench
	bench/startup_probe.sh build-bench/bin

# Start-up alone, seen from outside under Xvfb and IceWM: the editor's first flush beside the
# menu-bar window's (ROUNDS pairs, 40); see bench/README.md.
bench-startup: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKIVO_BENCH=ON
	cmake --build build-bench -j $(JOBS) --target kivo menu_window kivo_first_flush
	bench/startup_probe.sh build-bench/bin

SOURCES = $(shell git ls-files '*.cpp' '*.h')

format:
	clang-format -i $(SOURCES)

format-check:
	clang-format --dry-run --Werror $(SOURCES)

lint: build
	cmake -S . -B $(BUILD) -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
	clang-tidy -p $(BUILD) --quiet $(filter model/% leveltext/% app/% platform/% ui/%,$(filter %.cpp,$(SOURCES)))

clean:
	rm -rf build build-sanitize build-bench build-windows build-deb build-install
