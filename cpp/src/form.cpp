// Forms over the data-entry library: each run builds the template and its
// checks from the fields, and the checks call the fields' callables.
#include <cellkit/entry.h>

#include <algorithm>
#include <cellkit/codepage.hpp>
#include <cellkit/cpp/error.hpp>
#include <cellkit/cpp/form.hpp>

#include "boundary.hpp"
#include "keys_made.hpp"
#include "state.hpp"
#include "text.hpp"

namespace cellkit {

// The template of one run: records, buffers and checks that the library
// reads while it runs, and what each buffer held as the form started.
struct Form::Run {
    std::vector<std::string> masks, buffers, started;
    std::vector<FIELD> fields;
    std::vector<FIELD_CHECK_USER> checks;
    bool blank = false;
};

// The checks' C hooks, with the form as their user pointer.
struct FormCall {
    static std::size_t index(const Form& form, const FIELD* f) {
        return static_cast<std::size_t>(f - form.run_->fields.data());
    }

    // The field's text in UTF-8; its value as given while the buffer is as
    // it started, so that a check sees what the program gave.
    static std::string text(const Form& form, std::size_t i) {
        const Form::Run& r = *form.run_;
        const std::string now = buffer_text(r.fields[i]);
        if (!r.blank && now == r.started[i]) return form.fields_[i].value;
        return detail::from_screen(now.c_str());
    }

    static std::string buffer_text(const FIELD& f) {
        std::string out(static_cast<std::size_t>(std::max(field_get(&f, nullptr, 0), 0)), '\0');
        field_get(&f, out.data(), out.size() + 1);
        return out;
    }

    static int leave(FIELD* f, int key, void* user) {
        const Form& form = *static_cast<const Form*>(user);
        const std::size_t i = index(form, f);
        int code = 0;
        // Once an exception is kept, every key leaves, so that Esc ends the form.
        detail::call_program(
            [&] { code = form.fields_[i].leave(text(form, i), detail::key_handed(key)).code(); });
        return code;
    }

    static int accept(FIELD* f, int position, int c, void* user) {
        const Form& form = *static_cast<const Form*>(user);
        const std::size_t i = index(form, f);
        std::string ch;
        codepage::append_utf8(ch, codepage::to_unicode(console_codepage())[c & 0xFF]);
        bool ok = true;
        detail::call_program([&] { ok = form.fields_[i].accept(position, ch); });
        return ok ? 1 : 0;
    }
};

Field& Form::add(int row, int col, std::string mask) {
    Field f;
    f.row = row;
    f.col = col;
    f.mask = std::move(mask);
    return add(std::move(f));
}

Field& Form::add(Field field) {
    fields_.push_back(std::move(field));
    return fields_.back();
}

Form::Shown Form::shown(std::size_t i) const {
    const Field& f = fields_.at(i);
    std::size_t unconverted = 0;
    const std::string value = detail::to_screen(f.value, &unconverted);
    const std::string mask = detail::to_screen(f.mask);
    const auto positions = static_cast<std::size_t>(std::count(mask.begin(), mask.end(), '_'));
    return Shown{value.size() > positions, unconverted > 0};
}

std::optional<std::size_t> Form::editing() const {
    if (run_ == nullptr || fld == nullptr) return std::nullopt;
    return static_cast<std::size_t>(fld - run_->fields.data());
}

Key Form::run(std::size_t first, bool blank) {
    if (fields_.empty()) throw Error("cellkit::Form::run: the form has no field");
    if (fld != nullptr || detail::state().form != nullptr)
        throw Error("cellkit::Form::run: a form runs already");

    Run r;
    r.blank = blank;
    const std::size_t n = fields_.size();
    r.masks.reserve(n);
    r.buffers.reserve(n);
    for (const Field& f : fields_) {
        r.masks.push_back(detail::to_screen(f.mask));
        const auto positions = std::count(r.masks.back().begin(), r.masks.back().end(), '_');
        r.buffers.emplace_back(static_cast<std::size_t>(positions), ' ');
    }
    for (std::size_t i = 0; i < n; ++i) {
        const Field& f = fields_[i];
        r.fields.push_back(FIELD{static_cast<int16_t>(f.row), static_cast<int16_t>(f.col), 1,
                                 r.buffers[i].data(), r.masks[i].data(), nullptr,
                                 static_cast<int16_t>(f.hidden ? 1 : 0)});
        if (!blank) field_set(&r.fields.back(), detail::to_screen(f.value).c_str());
        r.started.push_back(FormCall::buffer_text(r.fields.back()));
    }
    r.fields.push_back(FIELD{0, 0, 0, nullptr, nullptr, nullptr, 0});
    for (std::size_t i = 0; i < n; ++i) {
        const Field& f = fields_[i];
        if (f.classes.empty() && !f.leave && !f.accept) continue;
        r.checks.push_back(FIELD_CHECK_USER{
            &r.fields[i], f.classes.empty() ? nullptr : f.classes.c_str(),
            f.accept ? &FormCall::accept : nullptr, f.leave ? &FormCall::leave : nullptr, this});
    }
    r.checks.push_back(FIELD_CHECK_USER{nullptr, nullptr, nullptr, nullptr, nullptr});
    if (field_checks_user(r.checks.data()) != 0)
        throw Error("cellkit::Form::run: a class string holds a character that is no class");

    // However data_entry ends (a test's keys may run out inside it), the
    // checks go and the form no longer runs.
    struct Running {
        Form& form;
        ~Running() {
            field_checks_user(nullptr);
            detail::state().form = nullptr;
            form.run_ = nullptr;
        }
    } guard{*this};
    detail::state().form = this;
    run_ = &r;
    const int start = static_cast<int>(std::min<std::size_t>(first, n - 1)) + 1;
    const int key = data_entry(r.fields.data(), blank ? 1 : 0, start);
    const Key ended = detail::key_read(key);
    if (const FIELD* last = ::last_field(); last >= r.fields.data() && last < r.fields.data() + n)
        last_ = static_cast<std::size_t>(last - r.fields.data());
    detail::rethrow_kept();

    for (std::size_t i = 0; i < n; ++i) {
        const std::string now = FormCall::buffer_text(r.fields[i]);
        if (blank || now != r.started[i]) fields_[i].value = detail::from_screen(now.c_str());
    }
    return ended;
}

bool guard_fields(bool on) { return field_guards(on ? 1 : 0) != 0; }

}  // namespace cellkit
