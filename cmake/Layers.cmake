# The layers of the modules, lowest first: a module may use (USES or LIBS)
# only modules of the layers before its own. Modules joined by '|' share a
# layer and may not use each other. tools/layercheck reads this order from
# the module map, so a use against it fails the module's own build step.
set(QH_LAYER_ORDER
  qh_platform
  qh_core
  qh_resources
  qh_render
  qh_audio
  qh_scene
  qh_ui
  qh_app
  qh_flow
  qh_adventure
  "qh_minigames|qh_scenes"
  qh_main)
