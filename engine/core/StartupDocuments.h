#pragma once
// Context objects of the start-up documents: a document read with NoLogo
// skips its "Logo" elements; one read with AnimationNameData names its
// animations after the file.

#include "engine/resources/Loader.h"

#include <string>

class NoLogo : public IData {};

class AnimationNameData : public IData {
public:
    explicit AnimationNameData(const char* fileName) : m_hasName(fileName != nullptr), m_name(fileName ? fileName : "") {}
    const char* GetName() const { return m_hasName ? m_name.c_str() : nullptr; }

private:
    bool m_hasName;
    std::string m_name;
};
