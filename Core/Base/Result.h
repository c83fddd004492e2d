#pragma once

// The result of every engine and game operation that can fail. Callers pass the first failure up unchanged.
enum QVResultEnum {
    QV_OK = 0,
    QV_FAIL = 1,
};
