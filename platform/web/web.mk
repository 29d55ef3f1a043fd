# The browser edition: every product source compiled with Emscripten into
# build-web/web/ (page, script, wasm, bundled data). Invoked by the top
# Makefile as `make -f platform/web/web.mk FONT=<generated pcfont.cpp>`.
EMXX     ?= em++
OUT      ?= build-web
WEB      := $(OUT)/web
FONT     ?= build/generated/pcfont.cpp

# Debian's Emscripten finds its JavaScript tools (acorn) only there.
export NODE_PATH := /usr/share/nodejs

SOURCES := $(wildcard core/*.cpp astro/*.cpp helppager/*.cpp screens/*.cpp colourkey/*.cpp \
                      vgamap/*.cpp cgamap/*.cpp apps/launcher/*.cpp platform/emu/*.cpp \
                      platform/web/*.cpp) apps/web.cpp
OBJECTS := $(patsubst %.cpp,$(OUT)/obj/%.o,$(SOURCES)) $(OUT)/obj/pcfont.o
DATA    := $(filter-out data/README,$(wildcard data/*))

CXXFLAGS := -std=c++20 -O2 -fexceptions -Wall -Wextra -Wpedantic -ffp-contract=off -I. -MMD -MP
LDFLAGS  := -O2 -fexceptions -sASYNCIFY -sASYNCIFY_STACK_SIZE=262144 -sALLOW_MEMORY_GROWTH=1 \
            -sENVIRONMENT=web -sEXPORTED_FUNCTIONS=_main,_tellura_screen_text \
            -sEXPORTED_RUNTIME_METHODS=UTF8ToString -lidbfs.js \
            --pre-js platform/web/pre.js

.PHONY: all
all: $(WEB)/tellura.js $(WEB)/index.html

$(OUT)/obj/%.o: %.cpp
	@mkdir -p $(dir $@)
	$(EMXX) $(CXXFLAGS) -c $< -o $@

$(OUT)/obj/pcfont.o: $(FONT)
	@mkdir -p $(dir $@)
	$(EMXX) $(CXXFLAGS) -c $< -o $@

# The data lands read-only in /install; the page seeds the working folder.
$(WEB)/tellura.js: $(OBJECTS) $(DATA) platform/web/pre.js
	@mkdir -p $(WEB)
	$(EMXX) $(OBJECTS) $(LDFLAGS) $(foreach f,$(DATA),--preload-file $(f)@/install/$(notdir $(f))) -o $@

$(WEB)/index.html: platform/web/index.html
	@mkdir -p $(WEB)
	cp $< $@

-include $(OBJECTS:.o=.d)
