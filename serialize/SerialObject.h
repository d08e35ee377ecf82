#pragma once

#include <wx/object.h>

class wxSerialize;

// An object that writes itself to a writing stream and restores itself from
// a reading one; the stream's writeMode tells which.
class SerialObject : public wxObject {
  public:
    virtual ~SerialObject();
    virtual void Serialize(wxSerialize& stream) = 0;
};
