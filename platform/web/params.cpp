/*
 * Splits an address query at each '&', decodes the names and values, and fills a PageParams from
 * the three names it knows. Problems are not thrown: each adds a sentence to errors and the loop
 * moves on to the next part, so one pass can report several. A refused value leaves its field at
 * the default, which means the result looks usable even when it is not, and a caller has to look
 * at errors first. Values and unknown names from the address go through printableText before a
 * message quotes them.
 */
#include "platform/web/params.h"

#include <cctype>

#include "core/moment.h"
#include "core/printable.h"

namespace tellura::web {

namespace {

// Returns -1 for anything but a hex digit; decode tests both characters for that before it
// combines them.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// application/x-www-form-urlencoded: '+' is a blank, %XX a byte.
std::string decode(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && hexDigit(s[i + 1]) >= 0 && hexDigit(s[i + 2]) >= 0) {
            // High digit first: "%41" gives 4 * 16 + 1 = 65, the letter A. The step of 2 below,
            // with the loop's own ++i, passes over both digits.
            out += char(hexDigit(s[i + 1]) * 16 + hexDigit(s[i + 2]));
            i += 2;
        } else {
            // A '%' without two hex digits after it also lands here and stays as typed, so "50%"
            // and "%zz" come out unchanged.
            out += s[i];
        }
    }
    return out;
}

std::string upper(std::string s) {
    // toupper is undefined for negative values, which a plain char can hold for bytes above 127,
    // hence the cast.
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// What a person typed, shown safely in a message.
std::string shown(const std::string& value) { return printableText(value); }

const char* const monthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};

// The fields of p are written only after readMoment reports no fault, so a refused clock leaves
// hasClock false and the numbers at 0.
void parseClock(const std::string& value, PageParams& p) {
    Moment m;
    const std::string at = "clock=" + shown(value);
    switch (readMoment(value, m)) {
    case MomentFault::Form:
        p.errors.push_back(at + " is not a date and time: write YYYY-MM-DDTHH:MM:SS, for example 2026-06-21T12:00:00.");
        return;
    case MomentFault::Year:
        p.errors.push_back(at + ": the year must lie between 0 and 3000.");
        return;
    case MomentFault::Month:
        p.errors.push_back(at + ": there is no month " + std::to_string(m.month) + ".");
        return;
    case MomentFault::Day:
        // The table counts from 0, so month 2 reads entry 1, "February". This relies on m.month
        // lying within 1 to 12 whenever the Day fault is returned.
        p.errors.push_back(at + ": " + monthNames[m.month - 1] + " " + std::to_string(m.year) + " has " +
                           std::to_string(daysInMonth(m.year, m.month)) + " days.");
        return;
    case MomentFault::Time:
        p.errors.push_back(at + ": the time must lie between 00:00:00 and 23:59:59.");
        return;
    case MomentFault::None:
        break;
    }
    p.hasClock = true;
    p.year = m.year;
    p.month = m.month;
    p.day = m.day;
    p.hour = m.hour;
    p.minute = m.minute;
    p.second = m.second;
}

}  // namespace

PageParams parsePageParams(std::string_view query, const std::vector<std::string>& programs) {
    PageParams p;
    if (!programs.empty()) p.program = programs.front();
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    // The size is taken before decoding and without the leading '?'. The early return still
    // carries the default program set above.
    if (query.size() > MaxQueryBytes) {
        p.errors.push_back("The address is too long: its parameters take " + std::to_string(query.size()) +
                           " bytes, and this page reads at most " + std::to_string(MaxQueryBytes) + ".");
        return p;
    }
    bool seenProgram = false, seenClock = false, seenReset = false;
    // Tells whether this is the first use of a name and reports a repeat. The first use counts
    // even if its value was refused, so a later, valid one does not replace it.
    auto once = [&](bool& seen, const std::string& name) {
        if (seen) p.errors.push_back("The parameter " + name + " is given twice.");
        const bool first = !seen;
        seen = true;
        return first;
    };
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        // Without another '&', amp is npos and substr takes all that is left; the next line then
        // empties query, which ends the loop.
        const std::string_view part = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        // "a&&b" or a trailing '&' yields empty parts, which are no error.
        if (part.empty()) continue;
        const std::size_t eq = part.find('=');
        // Splitting comes before decoding, so an encoded %26 or %3D inside a value stays part of
        // the value.
        const std::string name = decode(part.substr(0, eq));
        // A name without '=' gets an empty value: a bare "reset" is neither "1" nor "0" and is
        // reported.
        const std::string value = eq == std::string_view::npos ? std::string{} : decode(part.substr(eq + 1));
        if (name == "program") {
            if (!once(seenProgram, name)) continue;
            const std::string wanted = upper(value);
            std::string list;
            bool found = false;
            for (std::size_t i = 0; i < programs.size(); ++i) {
                // Only the typed name was put in upper case, so the entries of programs must
                // already be upper case to match.
                found |= programs[i] == wanted;
                // Joins the names for the message: two give "A or B", three give "A, B or C".
                list += (i == 0 ? "" : i + 1 == programs.size() ? " or " : ", ") + programs[i];
            }
            if (found) p.program = wanted;
            else p.errors.push_back("program=" + shown(value) + " is no program here: choose " + list + ".");
        } else if (name == "clock") {
            if (once(seenClock, name)) parseClock(value, p);
        } else if (name == "reset") {
            if (!once(seenReset, name)) continue;
            if (value == "1") p.reset = true;
            else if (value != "0") p.errors.push_back("reset=" + shown(value) + " is not understood: use reset=1.");
        } else {
            p.errors.push_back("The parameter \"" + shown(name) +
                               "\" is not known: this page takes program, clock and reset.");
        }
    }
    return p;
}

}  // namespace tellura::web
