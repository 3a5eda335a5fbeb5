#pragma once
// What engine/render hands to the registries: its document loaders.
// Called once, in layer order, by RegisterEngine (engine/app).

void RegisterRenderModule();

// "Font" and "Letter", engine/render/Font.cpp.
void RegisterFontLoaders();
