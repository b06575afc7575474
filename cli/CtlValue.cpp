#include "cli/CtlValue.h"

#include <cstdio>

namespace tq {

namespace {

void AppendJsonString(std::string& out, const std::string& text) {
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

} // namespace

CtlValue& CtlValue::Add(std::string name, CtlValue value) {
    if (auto* members = std::get_if<Members>(&value_))
        members->emplace_back(std::move(name), std::move(value));
    return *this;
}

CtlValue& CtlValue::Append(CtlValue value) {
    if (auto* items = std::get_if<Items>(&value_))
        items->push_back(std::move(value));
    return *this;
}

std::string CtlValue::ToJson() const {
    std::string out;
    if (const auto* b = std::get_if<bool>(&value_)) {
        out = *b ? "true" : "false";
    } else if (const auto* n = std::get_if<int64_t>(&value_)) {
        out = std::to_string(*n);
    } else if (const auto* s = std::get_if<std::string>(&value_)) {
        AppendJsonString(out, *s);
    } else if (const auto* items = std::get_if<Items>(&value_)) {
        out += '[';
        for (size_t i = 0; i < items->size(); ++i)
            out += (i > 0 ? "," : "") + (*items)[i].ToJson();
        out += ']';
    } else if (const auto* members = std::get_if<Members>(&value_)) {
        out += '{';
        for (size_t i = 0; i < members->size(); ++i) {
            if (i > 0)
                out += ',';
            AppendJsonString(out, (*members)[i].first);
            out += ':' + (*members)[i].second.ToJson();
        }
        out += '}';
    }
    return out;
}

std::string CtlValue::ToText(int indent) const {
    const std::string pad(static_cast<size_t>(indent), ' ');
    std::string out;
    auto nested = [&](const CtlValue& value) {
        return std::holds_alternative<Members>(value.value_) ||
               std::holds_alternative<Items>(value.value_);
    };
    if (const auto* members = std::get_if<Members>(&value_)) {
        for (const auto& [name, value] : *members)
            out += nested(value) ? pad + name + ":\n" + value.ToText(indent + 2)
                                 : pad + name + ": " + value.ToText() + "\n";
    } else if (const auto* items = std::get_if<Items>(&value_)) {
        for (const CtlValue& item : *items)
            out += nested(item) ? pad + "-\n" + item.ToText(indent + 2)
                                : pad + "- " + item.ToText() + "\n";
    } else if (const auto* b = std::get_if<bool>(&value_)) {
        out = *b ? "yes" : "no";
    } else if (const auto* n = std::get_if<int64_t>(&value_)) {
        out = std::to_string(*n);
    } else if (const auto* s = std::get_if<std::string>(&value_)) {
        out = *s;
    }
    return out;
}

} // namespace tq
