#pragma once

#include <array>
#include <string_view>

// The controls that the core plug-in's views use: class identifier,
// programmatic identifier and the control file beside the program.
namespace Controls {

struct Control
{
    std::u16string_view clsid;
    std::u16string_view progId;
    std::u16string_view file;
};

inline constexpr std::array<Control, 7> kTable = {{
    {u"{74233DB3-F72F-44EA-94DC-258A624037E6}", u"VSFlexGrid8.VSFlexGridN", u"vsflex8n.ocx"},
    {u"{71146838-020D-4D16-80FD-6ACE384B66DF}", u"FPUSpreadADO.fpSpread", u"fpSpru70.ocx"},
    {u"{7114683A-020D-4D16-80FD-6ACE384B66DF}", u"FPSpreadADO.fpSpread", u"FPSPR70.ocx"},
    {u"{1791C036-8981-492A-BD28-F2331BC9B7C7}", u"iPlotLibrary.iPlotX", u"iPlotLibrary.ocx"},
    {u"{08B5711A-1646-4D25-9457-1DCF5993A6B6}", u"iProfessionalLibrary.iMotorX", u"iProfessionalLibrary.ocx"},
    {u"{27E1C61A-7770-4D80-932A-93B7FC45008C}", u"isAnalogLibrary.iEditX", u"isAnalogLibrary.ocx"},
    {u"{0A362345-2E5E-11D3-85BF-00105AC8B715}", u"isDigitalLibrary.iLedRectangleX", u"isDigitalLibrary.ocx"},
}};

// The exported entry through which a control file registers itself.
inline constexpr char kRegisterEntry[] = "DllRegisterServer";

} // namespace Controls
