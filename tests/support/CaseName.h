#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

// Names a parameterised test after its case's `name` field, with every character that a test name
// cannot hold turned into '_'. Use as the last argument of INSTANTIATE_TEST_SUITE_P.
struct CaseName {
    template <class T>
    std::string operator()(const testing::TestParamInfo<T>& param) const {
        std::string name = param.param.name;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        return name;
    }
};
