// Solid-colour program, fragment stage: every texel that is not transparent becomes
// red = u_color_red and blue = u_color_blue (each 0 or 255), keeping the texel's alpha;
// transparent texels stay empty.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D CC_Texture0;
uniform int u_color_red;
uniform int u_color_blue;

void main() {
  float alpha = texture2D(CC_Texture0, v_texCoord).a * v_fragmentColor.a;
  float opaque = step(0.001, alpha);
  gl_FragColor = opaque * vec4(float(u_color_red) / 255.0, 0.0, float(u_color_blue) / 255.0, alpha);
}
