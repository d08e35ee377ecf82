/*
 * Defines the virtual destructor out of line as the default.
 */
#include "SerialObject.h"

SerialObject::~SerialObject() = default;
