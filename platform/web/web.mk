# The browser edition: every product source compiled with Emscripten into
# build-web/web/ (page, script, wasm, bundled data). Invoked by the top
# Makefile as `make -f platform/web/web.mk FONT=<generated pcfont.cpp>
# SOURCE_LIST=<web-sources.mk>`, both from the native CMake build.
EMXX     ?= em++
OUT      ?= build-web
WEB      := $(OUT)/web
FONT     ?= build/generated/pcfont.cpp
# The natively built icon generator (the icons of the desktop entries).
ICONGEN  ?= build/packaging/tellura-icongen
# PRODUCT_SOURCES: what the programs and the emulated PC are made of, as
# CMake's targets list it.
SOURCE_LIST ?= build/web-sources.mk
include $(SOURCE_LIST)

# Debian's Emscripten finds its JavaScript tools (acorn) only there.
export NODE_PATH := /usr/share/nodejs

# The map page's side (mappage.cpp) is a program of its own, built below.
SOURCES := $(PRODUCT_SOURCES) $(filter-out platform/web/mappage.cpp,$(wildcard platform/web/*.cpp)) apps/web.cpp
OBJECTS := $(patsubst %.cpp,$(OUT)/obj/%.o,$(SOURCES)) $(OUT)/obj/pcfont.o
# The true-colour maps belong to the map page, which fetches them itself.
DATA    := $(filter-out data/README data/%.jpg,$(wildcard data/*))

CXXFLAGS := -std=c++20 -O2 -fexceptions -Wall -Wextra -Wpedantic -ffp-contract=off -I. -MMD -MP
LDFLAGS  := -O2 -fexceptions -sASYNCIFY -sASYNCIFY_STACK_SIZE=262144 -sALLOW_MEMORY_GROWTH=1 \
            -sENVIRONMENT=web -sEXPORTED_FUNCTIONS=_main,_tellura_screen_text,_tellura_press,_tellura_buttons,_tellura_map_summary \
            -sEXPORTED_RUNTIME_METHODS=UTF8ToString,ccall -lidbfs.js \
            --pre-js platform/web/pre.js --pre-js platform/web/keybar.js --pre-js platform/web/mirror.js

.PHONY: all bench map
all: $(WEB)/tellura.js $(WEB)/index.html $(WEB)/manifest.webmanifest map $(WEB)/sw.js

# The map benchmarks in the browser, with the page's flags (not shipped).
BENCH_OBJECTS := $(filter-out $(OUT)/obj/platform/web/% $(OUT)/obj/apps/web.o,$(OBJECTS)) $(OUT)/obj/bench/web/redraw.o
bench: $(OUT)/bench/bench.js $(OUT)/bench/index.html
$(OUT)/bench/bench.js: $(BENCH_OBJECTS) $(DATA)
	@mkdir -p $(dir $@)
	$(EMXX) $(BENCH_OBJECTS) -O2 -fexceptions -sASYNCIFY -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web \
	  $(foreach f,$(DATA),--preload-file $(f)@/install/$(notdir $(f))) -o $@
$(OUT)/bench/index.html:
	@mkdir -p $(dir $@)
	echo '<!DOCTYPE html><meta charset="utf-8"><title>bench</title><script src="bench.js"></script>' > $@

# The true-colour map page: the daynight library for the page's canvas. The
# page decodes the JPEG maps itself (no libjpeg here) and runs no thread.
MAP_SOURCES  := $(wildcard core/*.cpp astro/*.cpp) \
                $(filter-out daynight/texture_file.cpp daynight/threads.cpp,$(wildcard daynight/*.cpp)) \
                platform/web/params.cpp platform/web/map_params.cpp platform/emu/computerzone.cpp platform/web/mappage.cpp
MAP_OBJECTS  := $(patsubst %.cpp,$(OUT)/obj/%.o,$(MAP_SOURCES))
# With the zones' places, so that a browser that never ran the programs
# starts from its own zone as their first visit does.
MAP_SETTINGS := data/TLV35.DAT data/HLITEV35.DAT data/TZPLACES.DAT
MAP_TEXTURES := $(WEB)/earth-day.jpg $(WEB)/earth-night.jpg
map: $(WEB)/tellura-map.js $(WEB)/map.html $(MAP_TEXTURES)
$(WEB)/tellura-map.js: $(MAP_OBJECTS) $(MAP_SETTINGS) platform/web/map.js platform/web/web.mk
	@mkdir -p $(WEB)
	$(EMXX) $(MAP_OBJECTS) -O2 -fexceptions -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web \
	  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString \
	  $(foreach f,$(MAP_SETTINGS),--embed-file $(f)@/install/$(notdir $(f))) \
	  --pre-js platform/web/map.js -o $@
$(WEB)/map.html: platform/web/map.html
	@mkdir -p $(WEB)
	cp $< $@
$(WEB)/%.jpg: data/%.jpg
	@mkdir -p $(WEB)
	cp $< $@
# The picture's pixel loops as the native build compiles them.
$(OUT)/obj/daynight/render.o $(OUT)/obj/daynight/globe_texels.o: CXXFLAGS += -fno-math-errno -fno-trapping-math

$(OUT)/obj/%.o: %.cpp
	@mkdir -p $(dir $@)
	$(EMXX) $(CXXFLAGS) -c $< -o $@

$(OUT)/obj/pcfont.o: $(FONT)
	@mkdir -p $(dir $@)
	$(EMXX) $(CXXFLAGS) -c $< -o $@

# The data lands read-only in /install; the page seeds the working folder.
$(WEB)/tellura.js: $(OBJECTS) $(DATA) platform/web/web.mk platform/web/pre.js platform/web/keybar.js platform/web/mirror.js
	@mkdir -p $(WEB)
	$(EMXX) $(OBJECTS) $(LDFLAGS) $(foreach f,$(DATA),--preload-file $(f)@/install/$(notdir $(f))) -o $@

$(WEB)/index.html $(WEB)/manifest.webmanifest: $(WEB)/%: platform/web/%
	@mkdir -p $(WEB)
	cp $< $@

$(WEB)/icons/icon-%.png: $(ICONGEN)
	@mkdir -p $(dir $@)
	$(ICONGEN) data $* $@

# Made by the link beside its script.
$(WEB)/tellura.wasm $(WEB)/tellura.data: $(WEB)/tellura.js ;
$(WEB)/tellura-map.wasm: $(WEB)/tellura-map.js ;

# The worker's version is a digest of everything it caches, so that each
# build that changes a file replaces the cache.
CACHED := $(addprefix $(WEB)/,index.html tellura.js tellura.wasm tellura.data manifest.webmanifest \
            icons/icon-192.png icons/icon-512.png map.html tellura-map.js tellura-map.wasm) $(MAP_TEXTURES)
$(WEB)/sw.js: platform/web/sw.js $(CACHED)
	version=$$(cat $(CACHED) | sha256sum | cut -c1-16); \
	  sed "s/@VERSION@/$$version/" $< > $@

-include $(OBJECTS:.o=.d) $(MAP_OBJECTS:.o=.d)
