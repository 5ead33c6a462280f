// Every piece of the data-entry library's state, and the reset to the start state.
#include "fields.hpp"
#include "styles.hpp"
#include "validation.hpp"

FIELD* fld = nullptr;
char* buff = nullptr;
const char* mask = nullptr;
int16_t inserting = 1;

namespace cellkit::entry {

FIELD* fhead = nullptr;
FIELD* ftail = nullptr;
Checks checks;
const FIELD_STYLE* styles = nullptr;
bool guarded = false;
bool moves_end = false;
FIELD* last_edited = nullptr;
mouse_event click{};
bool clicks_end = false;

void reset() {
    fld = nullptr;
    buff = nullptr;
    mask = nullptr;
    inserting = 1;
    fhead = nullptr;
    ftail = nullptr;
    checks = Checks{};
    styles = nullptr;
    guarded = false;
    moves_end = false;
    last_edited = nullptr;
    click = mouse_event{};
    clicks_end = false;
}

}  // namespace cellkit::entry
