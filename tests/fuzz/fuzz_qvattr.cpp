// Tileset attribute files from arbitrary bytes: a failed read keeps the table, its size and its name.
#include "field/map.h"
#include "harness.h"

#include <cstdlib>
#include <cstring>

// Loads the input over a known good table held in a map that lives across inputs. After a failure
// the name, the width and one attribute must still be those of the good table; either way, the
// collision test then runs for all 256 tile numbers.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz_ResourceFolder();
    static Map* map = [] {
        static const uint8_t good[] = {2, 0, 1, 0, 1, 6};
        Fuzz_WriteResource("field", "good.qvattr", good, sizeof good);
        auto* m = new Map;
        m->LoadAttr("good");
        return m;
    }();
    Fuzz_WriteResource("field", "f.qvattr", data, size);
    const bool loaded = map->LoadAttr("f");
    if (map->GetAttrWidth() > 16 || map->GetAttrHeight() > 16) {
        std::abort();
    }
    if (!loaded &&
        (std::strcmp(map->GetPartsName(), "good") != 0 || map->GetAttrWidth() != 2 || map->AttrOf(1) != 6)) {
        std::abort();
    }
    // Puts the good table back, since the next input's failure check relies on it.
    if (loaded && !map->LoadAttr("good")) {
        std::abort();
    }
    for (int t = 0; t < 256; ++t) {
        map->Hit(t & 3, 0, t);
    }
    return 0;
}
