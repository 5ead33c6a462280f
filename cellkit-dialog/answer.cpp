// The exit statuses and the output text that scripts read.
#include "answer.hpp"

#include <charconv>

namespace cellkit::dialog_cmd {

// Turns how a box ended, and the values it gave, into what a script sees: a status number and a
// text. answer_text picks the layout by the request's kind and passes checklist tags through
// quoted_tag. masked_value and typed_value go opposite ways between a masked field's typed
// characters and its shown form. No state is kept between calls.
int exit_status(Ending ending, const std::function<const char*(const char*)>& getenv) {
    struct Default {
        const char* variable;
        int status;
    };
    static constexpr Default defaults[] = {
        {"DIALOG_OK", 0}, {"DIALOG_CANCEL", 1}, {"DIALOG_ESC", 255}, {"DIALOG_ERROR", 255}};
    // The enum value is the index, so the table must stay in the order of Ending.
    const Default& d = defaults[static_cast<int>(ending)];
    const char* value = getenv(d.variable);
    if (value == nullptr || *value == '\0') return d.status;
    const std::string_view s(value);
    long n = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    // from_chars stops at the first character that is no part of the number, so "3x" ends early
    // and falls back to the default.
    if (ec != std::errc{} || end != s.data() + s.size()) return d.status;
    // The remainder keeps its sign in C++, hence the second step: -1 gives 255, and 256 gives 0.
    return static_cast<int>(((n % 256) + 256) % 256);
}

std::string quoted_tag(std::string_view tag, bool single_quoted) {
    constexpr std::string_view escaped = "\"#$&()*;<>?[\\]^`{|}~\n";
    // In single quotes a double quote needs nothing, a single one does.
    const std::string_view special = single_quoted ? "'#$&()*;<>?[\\]^`{|}~\n" : escaped;
    bool quote = tag.empty();
    for (char c : tag)
        quote = quote || c == ' ' || c == '\t' || special.find(c) != std::string_view::npos;
    if (single_quoted) {
        if (!quote) return std::string(tag);
        std::string out = "'";
        for (char c : tag) {
            if (c == '\'') out += '\\';
            out += c;
        }
        return out + "'";
    }
    if (!quote) return std::string(tag);
    std::string out = "\"";
    for (char c : tag) {
        // Blanks and tabs bring the quotes but no backslash: a b$ becomes "a b\$".
        if (escaped.find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string answer_text(const Request& request, const std::vector<std::string>& values) {
    std::string out;
    switch (request.kind) {
        case BoxKind::inputbox:
        case BoxKind::passwordbox:
        case BoxKind::menu:
        case BoxKind::radiolist:
            if (!values.empty()) out = values.front();
            break;
        case BoxKind::checklist:
            for (const std::string& tag : values) {
                if (request.separate_output) {
                    out += tag + "\n";
                } else {
                    // An empty first tag is already "" with its quotes here, so the separator
                    // after it is not lost.
                    if (!out.empty()) out += ' ';
                    out += quoted_tag(tag, request.single_quoted);
                }
            }
            break;
        case BoxKind::form:
        case BoxKind::passwordform:
        case BoxKind::mixedform:
        case BoxKind::maskedform:
            for (std::size_t i = 0; i < request.fields.size() && i < values.size(); ++i) {
                const FormField& f = request.fields[i];
                if (f.shown <= 0 && f.mask.empty()) continue;
                out += values[i] + "\n";
            }
            break;
        default:
            break;
    }
    return out;
}

std::string masked_value(std::string_view mask, std::string_view typed) {
    if (typed.find_first_not_of(' ') == std::string_view::npos) return {};
    std::string out;
    std::size_t n = 0;
    // Mask __/__ with 123 typed gives 12/3 and a blank, which the next step cuts off.
    for (char m : mask) out += m != '_' ? m : n < typed.size() ? typed[n++] : ' ';
    // If nothing but blanks is left, npos + 1 wraps to 0 and the whole string goes.
    out.erase(out.find_last_not_of(' ') + 1);
    return out;
}

std::string typed_value(std::string_view mask, std::string_view value) {
    if (value.size() != mask.size()) return std::string(value);
    std::string typed;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        // With mask __/__, 12/34 gives 1234, while 12-34 differs at the literal and comes back
        // whole.
        if (mask[i] == '_')
            typed += value[i];
        else if (value[i] != mask[i])
            return std::string(value);
    }
    return typed;
}

}  // namespace cellkit::dialog_cmd
