// A command's result as a small tree of values: printed as one JSON object
// per line with --json, otherwise as indented "name: value" lines.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tq {

class CtlValue {
public:
    using Members = std::vector<std::pair<std::string, CtlValue>>;
    using Items = std::vector<CtlValue>;

    CtlValue() : value_(Members{}) {}
    CtlValue(bool value) : value_(value) {}
    CtlValue(int value) : value_(static_cast<int64_t>(value)) {}
    CtlValue(int64_t value) : value_(value) {}
    CtlValue(std::string value) : value_(std::move(value)) {}
    CtlValue(const char* value) : value_(std::string(value)) {}
    static CtlValue List() {
        CtlValue list;
        list.value_ = Items{};
        return list;
    }

    // Object members in insertion order; list items.
    CtlValue& Add(std::string name, CtlValue value);
    CtlValue& Append(CtlValue value);

    // A number, text or truth value rather than members or items.
    [[nodiscard]] bool IsScalar() const {
        return !std::holds_alternative<Members>(value_) && !std::holds_alternative<Items>(value_);
    }

    // Text that is not UTF-8 (a file name in another encoding) keeps its
    // bytes as \udc80 to \udcff escapes, so the line stays valid JSON.
    [[nodiscard]] std::string ToJson() const;
    // Lines of "name: value", nested members indented by two blanks.
    [[nodiscard]] std::string ToText(int indent = 0) const;

private:
    std::variant<bool, int64_t, std::string, Items, Members> value_;
};

} // namespace tq
