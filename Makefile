# KIVO: `make run` builds and starts the editor, `make test` builds and runs every test.
# Both first install any missing Debian packages (through sudo when not root).

BUILD    ?= build
SANITIZE ?=
JOBS     ?= $(shell nproc)
PACKAGES := cmake make g++ qt6-base-dev libgtest-dev lua5.1 xvfb xauth

ifeq ($(SANITIZE),1)
BUILD := $(BUILD)-sanitize
CMAKE_FLAGS += -DKIVO_SANITIZE=ON
endif

.PHONY: all deps build test run clean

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

clean:
	rm -rf build build-sanitize
