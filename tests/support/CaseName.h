#pragma once

#include <algorithm>
#include <cctype>
#include <string>

#include <gtest/gtest.h>

// A parameterised test's name from its case's name, letters and digits only.
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        std::string name = info.param.name;
        std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
        return name;
    }
};
