// Every device test runs against each answer header of the simulated
// mouse: the protocol promises only the marker and the command code in an
// answer, so a test that passes only while the mouse repeats its requests
// proves nothing about the mouse.
#pragma once

#include "device/sim/SimulatedMouse.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

namespace tq::test {

// The fixture's parameter: what answer bytes 2 to 7 hold.
class AnswerHeaderParam : public ::testing::WithParamInterface<SimAnswerHeader> {
protected:
    static bool Repeats() { return GetParam() == SimAnswerHeader::Repeated; }
};

inline std::string AnswerHeaderTestName(const ::testing::TestParamInfo<SimAnswerHeader>& info) {
    return SimAnswerHeaderName(info.param);
}

// Every case of a table once per answer header, for tables that are not
// a parameterised fixture's.
template <class Case>
std::vector<std::pair<SimAnswerHeader, const Case&>> EachHeader(std::span<const Case> cases) {
    std::vector<std::pair<SimAnswerHeader, const Case&>> out;
    for (SimAnswerHeader header : kSimAnswerHeaders)
        for (const Case& c : cases)
            out.emplace_back(header, c);
    return out;
}
template <class Case, size_t N>
std::vector<std::pair<SimAnswerHeader, const Case&>> EachHeader(const Case (&cases)[N]) {
    return EachHeader(std::span<const Case>(cases, N));
}

} // namespace tq::test

// Runs the TEST_P cases of a fixture once per answer header.
#define TQ_FOR_EACH_ANSWER_HEADER(Fixture)                                                         \
    INSTANTIATE_TEST_SUITE_P(AnswerHeaders, Fixture, ::testing::ValuesIn(::tq::kSimAnswerHeaders), \
                             ::tq::test::AnswerHeaderTestName)
