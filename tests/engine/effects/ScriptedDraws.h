#pragma once

#include <vector>

#include "engine/effects/FXDataReader.h"

// Replaces the readers' random draws by a fixed list, repeated from the start when it runs
// out; restores rand() at the end of the scope.
class ScriptedDraws {
public:
    explicit ScriptedDraws(std::vector<float> values) {
        list() = std::move(values);
        index() = 0;
        Source::FX::FXDataReader::setRandomFunction(&draw);
    }
    ~ScriptedDraws() { Source::FX::FXDataReader::setRandomFunction(nullptr); }

private:
    static std::vector<float>& list() {
        static std::vector<float> values;
        return values;
    }
    static std::size_t& index() {
        static std::size_t i = 0;
        return i;
    }
    static float draw() {
        const float r = list()[index() % list().size()];
        ++index();
        return r;
    }
};
