/*
 * Keeps the one handler pointer that the whole process shares, without locking or owning it.
 */
#include "platform/PromptHandler.h"

namespace {
IPromptHandler* g_handler = nullptr;
}

IPromptHandler* SetPromptHandler(IPromptHandler* handler) {
    IPromptHandler* previous = g_handler;
    g_handler = handler;
    return previous;
}

IPromptHandler* GetPromptHandler() { return g_handler; }
